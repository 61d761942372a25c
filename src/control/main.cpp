int main() { return 0; }  // placeholder until built
