/*
 * Checks how a key script becomes steps and how the headless backend plays those steps back.
 * Script text, given directly or read from a file or pipe, is parsed into a KeyScript or into an
 * error with a reason. A HeadlessBackend then consumes the steps one poll at a time, yielding
 * keys, empty polls and mouse presses, and throws SessionEnded once a poll finds nothing left. The
 * tests therefore depend on the order of polls: a press can be taken only after the poll that
 * reached it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>

#include "fake_backend.h"
#include "headless_harness.h"
#include "platform/backends/headless_backend.h"
#include "platform/backends/key_script.h"
#include "platform/machine/screen_services.h"

namespace caelomap {
namespace {

using Step = KeyScriptStep;

Step key(char c) { return Step::keyStep(KeyToken(1, c)); }
// An extended key is a two-byte token, a zero byte followed by the scan code, unlike the single
// character that key() makes.
Step ext(unsigned char scan) { return Step::keyStep(extendedKey(scan)); }
// The steps for a word that is not a key name: one key per character, with no Enter added.
std::vector<Step> typed(const std::string& text) {
    std::vector<Step> steps;
    for (char c : text) steps.push_back(key(c));
    return steps;
}
std::vector<Step> concat(std::initializer_list<std::vector<Step>> parts) {
    std::vector<Step> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

struct ScriptCase {
    const char* script;
    std::vector<Step> expected;
};

// Key names match whole words and exact case, so Ctrl-F is one key while ctrl-f is typed as six.
// Quotes turn names, commands and # into plain text, and an unquoted # starts a comment only at
// the beginning of a word: a#b is typed. A closing quote ends its word, so "a"b types a and then
// b. A drag becomes two steps, from and to. The idle count of 9000000000 does not fit in 32 bits
// and must survive whole.
TEST(KeyScript, ParsesEveryKindOfWord) {
    // clang-format off
    const std::vector<ScriptCase> cases = {
        {"", {}},
        {"  \n\t \n", {}},
        {"Enter Esc Space Backspace Tab", {key(13), key(27), key(32), key(8), key(9)}},
        {"F1 F2 F3 F4 F5 F6 F7 F8 F9 F10",
         {ext(59), ext(60), ext(61), ext(62), ext(63), ext(64), ext(65), ext(66), ext(67), ext(68)}},
        {"Alt-F1 Alt-F2 Home Up Down Left Right PgUp PgDn Del",
         {ext(104), ext(105), ext(71), ext(72), ext(80), ext(75), ext(77), ext(73), ext(81),
          ext(83)}},
        {"Ctrl-F / ctrl-f", concat({{key(6), key('/')}, typed("ctrl-f")})},
        {"S q", {key('S'), key('q')}},
        {"UMA", typed("UMA")},
        {"12.5 Enter", concat({typed("12.5"), {key(13)}})},
        {"\"ALP UMA\"", typed("ALP UMA")},
        {"\"Enter\" \"click\" idle 0", concat({typed("Enter"), typed("click"), {Step::idleStep(0)}})},
        {"\"\"", {}},
        {"click 10 20 idle 3", {Step::clickStep(10, 20), Step::idleStep(3)}},
        {"click -5 400", {Step::clickStep(-5, 400)}},
        {"wheel 10 20 -2 drag 1 2 30 40",
         {Step::wheelStep(10, 20, -2), Step::dragStep(Step::Kind::DragFrom, 1, 2),
          Step::dragStep(Step::Kind::DragTo, 30, 40)}},
        {"Ctrl-F5 S \"Ctrl-F5\" ctrl-F5",
         concat({{Step::screenshotStep(), key('S')}, typed("Ctrl-F5"), typed("ctrl-F5")})},
        {"# a comment\nS # another\n#\nq", {key('S'), key('q')}},
        {"\"# not a comment\"", typed("# not a comment")},
        {"a#b", typed("a#b")},
        {"enter F11 Alt-F3", concat({typed("enter"), typed("F11"), typed("Alt-F3")})},
        {"S\r\nq\r\n", {key('S'), key('q')}},
        {"\"a\"b", concat({typed("a"), typed("b")})},
        // A UTF-8 byte-order mark is skipped at the start of the script only.
        {"\xEF\xBB\xBFidle 35", {Step::idleStep(35)}},
        {"\xEF\xBB\xBF\"A\"", typed("A")},
        {"S \xEF\xBB\xBF", concat({{key('S')}, typed("\xEF\xBB\xBF")})},
        {"idle 9000000000", {Step::idleStep(9000000000)}},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(parseKeyScript(c.script).value(), c.expected);
    }
}

TEST(KeyScript, MalformedScriptsAreErrorsNamingTheLine) {
    // clang-format off
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"click", "line 1"},
        {"click 10", "line 1"},
        {"S\nclick 10 Enter", "line 2"},
        {"click x y", "line 1"},
        {"click 1.5 2", "line 1"},
        {"click 99999999999 2", "line 1"},
        {"click \"1\" \"2\"", "line 1"},
        {"idle", "line 1"},
        {"idle -1", "line 1"},
        {"wheel 1 2", "line 1"},
        {"wheel 1 2 0", "line 1"},
        {"S\ndrag 1 2 3", "line 2"},
        {"idle many", "line 1"},
        {"\n\nidle # no count", "line 3"},
        {"\"unterminated", "line 1"},
        {"\"broken\nquote\"", "line 1"},
    };
    // clang-format on
    for (const auto& [script, where] : cases) {
        SCOPED_TRACE(script);
        const Parsed<KeyScript> parsed = parseKeyScript(script);
        EXPECT_FALSE(parsed.ok());
        // Only the line number is looked for, which leaves the rest of the wording free to change.
        EXPECT_NE(parsed.reason().find(where), std::string::npos) << parsed.reason();
    }
}

// A step keeps its key token in place rather than on the heap (its size is
// held down where it is declared) and gives it back whole.
TEST(KeyScript, AStepGivesItsTokenBack) {
    EXPECT_EQ(key('S').key(), "S");
    // Built from a list of characters because a string literal would end at the leading zero byte.
    // Hexadecimal 69 is 105, the code expected for Alt-F2 above.
    EXPECT_EQ(ext(kScanAltF2).key(), std::string({'\0', '\x69'}));
    // A step that is not a key has an empty token.
    EXPECT_EQ(Step::clickStep(3, 4).key(), "");
}

TEST(KeyScript, OnlyAReadableFileOrPipeOfAtMost16MiBIsAScript) {
    const testing::TempFolder folder;
    const std::string oversized = (folder.path() / "oversized").string();
    // One byte over the limit of 16 * 1,048,576 = 16,777,216 bytes; the next file is exactly at
    // it. Both hold only blanks, so the largest file parses to an empty script and size alone
    // decides.
    folder.write("oversized", std::string((16u << 20) + 1, ' '));
    folder.write("largest", std::string(16u << 20, ' '));
    struct Case {
        std::string file;
        const char* message;  // "" when the script is read
    };
    const Case cases[] = {
        {"/nonexistent/caelomap/keys.txt",
         "cannot read the key script /nonexistent/caelomap/keys.txt: No such file or directory"},
        {"/", "cannot read the key script /: it is a folder"},
        {"/dev/zero", "cannot read the key script /dev/zero: it is neither a file nor a pipe"},
        {oversized, "is longer than 16 MiB"},
        {(folder.path() / "largest").string(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const Parsed<KeyScript> read = readKeyScript(c.file);
        // An empty message marks the case that must succeed. The search below then passes by
        // itself, since an empty string is found in any text.
        EXPECT_EQ(read.ok(), c.message[0] == '\0') << read.reason();
        EXPECT_NE(read.reason().find(c.message), std::string::npos) << read.reason();
    }
    // A pipe is read to its end.
    const std::string fifo = (folder.path() / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opening a pipe blocks until its other end is opened too, so writing from this thread would
    // hang before the read began. The temporary stream closes at the end of the statement, which
    // gives the reader its end of file.
    std::thread writer([&fifo] { std::ofstream(fifo) << "P Q"; });
    EXPECT_EQ(readKeyScript(fifo).value().size(), 2u);
    // A thread that is still joinable when destroyed ends the program, and the writer also uses
    // fifo by reference.
    writer.join();
}

// Polls the backend until the script ends; each result is the key, or "" for
// a poll without one.
std::vector<KeyToken> pollAll(HeadlessBackend& backend, const ScreenServices& screen) {
    std::vector<KeyToken> results;
    try {
        // The loop has no other way out than the exception, so a backend that never ended would
        // hang the test.
        for (;;) results.push_back(backend.pollKey(screen));
    } catch (const SessionEnded&) {}
    return results;
}

TEST(HeadlessBackend, PlaysTheScriptPollByPollAndThenEnds) {
    // Needed only to construct the ScreenServices that pollKey takes; the backend under test is
    // the HeadlessBackend.
    testing::FakeBackend unused;
    ScreenServices screen(unused);
    HeadlessBackend backend(parseKeyScript("S idle 2 idle 0 click 5 6 F1 idle 1").value(), false);
    // Polls in order: S, two for idle 2, none for idle 0, one for the click, F1, and one for idle
    // 1, which makes six.
    EXPECT_EQ(pollAll(backend, screen),
              (std::vector<KeyToken>{"S", "", "", "", extendedKey(kScanF1), ""}));
    EXPECT_TRUE(backend.scriptUsedUp());
    EXPECT_THROW(backend.pollKey(screen), SessionEnded);  // and stays ended
    // Still six, although two further polls have thrown: a poll that ends the session is not
    // counted.
    EXPECT_EQ(backend.polls(), 6);
}

TEST(HeadlessBackend, AnEmptyScriptEndsAtTheFirstPoll) {
    testing::FakeBackend unused;
    ScreenServices screen(unused);
    // None of these scripts holds a step that takes up a poll; idle 0 is passed over however often
    // it occurs.
    for (const char* script : {"", "idle 0 idle 0", "# nothing"}) {
        HeadlessBackend backend(parseKeyScript(script).value(), false);
        EXPECT_THROW(backend.pollKey(screen), SessionEnded) << script;
    }
}

TEST(HeadlessBackend, AClickIsRegisteredByThePollThatReachesIt) {
    testing::FakeBackend unused;
    ScreenServices screen(unused);
    HeadlessBackend backend(parseKeyScript("S click 100 200 click 3 4 q").value(), true);
    EXPECT_TRUE(backend.hasPointer());
    EXPECT_EQ(backend.pollKey(screen), "S");
    // The click comes next in the script but has not been reached, so it must not show yet.
    EXPECT_EQ(backend.takeLeftPresses().count, 0);
    EXPECT_EQ(backend.pollKey(screen), "");
    ButtonPresses first = backend.takeLeftPresses();
    EXPECT_EQ(first.count, 1);
    EXPECT_EQ(first.lastX, 100);
    EXPECT_EQ(first.lastY, 200);
    EXPECT_EQ(backend.takeLeftPresses().count, 0);  // taken once only
    // Adjacent clicks are not merged: the second one takes an empty poll of its own.
    EXPECT_EQ(backend.pollKey(screen), "");
    EXPECT_EQ(backend.pollKey(screen), "q");
    // Taken after a later key was polled: a press waits until it is asked for.
    ButtonPresses second = backend.takeLeftPresses();
    EXPECT_EQ(second.count, 1);
    EXPECT_EQ(second.lastX, 3);
    EXPECT_EQ(second.lastY, 4);
    // A click is a complete press and release, so no button stays down.
    EXPECT_EQ(backend.buttonsDown(), 0);
}

TEST(HeadlessBackend, AUsedUpScriptLetsWorkFinishButEndsTheNextWait) {
    testing::FakeBackend unused;
    ScreenServices screen(unused);
    HeadlessBackend backend(parseKeyScript("S").value(), false);
    EXPECT_EQ(backend.pollKeyBetweenSteps(screen), "S");  // a key still due is taken
    // Between steps a used-up script gives empty results instead of throwing, so a long drawing
    // can finish; only the next pollKey ends the session.
    for (int i = 0; i < 40; ++i) EXPECT_EQ(backend.pollKeyBetweenSteps(screen), "");
    EXPECT_THROW(backend.pollKey(screen), SessionEnded);
    // Only the poll that delivered S counts, not the 40 empty ones or the one that threw.
    EXPECT_EQ(backend.polls(), 1);
}

TEST(HeadlessBackend, RecordsThePointer) {
    // The second argument decides whether the backend reports a pointer.
    HeadlessBackend without(KeyScript{}, false);
    EXPECT_FALSE(without.hasPointer());
    HeadlessBackend with(KeyScript{}, true);
    with.showPointer(true);
    with.movePointer(320, 168);
    EXPECT_TRUE(with.pointerShown());
    EXPECT_EQ(with.pointerX(), 320);
    EXPECT_EQ(with.pointerY(), 168);
    with.showPointer(false);
    EXPECT_FALSE(with.pointerShown());
}

}  // namespace
}  // namespace caelomap
