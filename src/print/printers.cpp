#include "print/printers.h"

namespace caelomap {
// placeholders until built
bool SystemPrinter::deliver(const std::filesystem::path& printerFile, std::string& failure) { (void)printerFile; failure = "not built"; return false; }
bool FilePrinter::deliver(const std::filesystem::path& printerFile, std::string& failure) { (void)printerFile; failure = "not built"; return false; }
}  // namespace caelomap
