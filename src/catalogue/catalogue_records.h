// How the catalogue files are read: the whole file into memory, then record
// by record under the one reading rule all four files share, and the fields
// of a star record.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace caelomap {

// Reads the whole file into `contents` (reusing its storage). Throws
// FatalError naming the file when it is missing ("File not found"), is a
// folder, is anything else but a regular file (a FIFO, a device: "not a
// regular file"), holds more than 64 MiB, or cannot be read (the system's
// reason). The file is opened without blocking.
void readCatalogueFile(const std::filesystem::path& file, std::string& contents);

// The records of a file's text, one after another:
// - blanks at the start of a record are skipped;
// - a record ends at a comma or at the end of the line, so a comma splits a
//   line into two records, and a line with k commas gives k + 1 records;
// - blanks at the end of a line belong to the record; a carriage return just
//   before the line end (or the end of the file) is dropped, so CR LF files
//   read like LF files;
// - an empty or all-blank line gives an empty record;
// - a record whose first character is a double quote is the text up to the
//   closing quote (commas included, quotes left out); what follows the
//   closing quote up to the next comma or line end is dropped. Without a
//   closing quote the record runs to the end of the line.
// Every other byte is an ordinary character. The records point into `text`.
class RecordReader {
public:
    explicit RecordReader(std::string_view text) : text_(text), comma_(text.find(',')) {}
    // The next record, or false at the end of the text.
    bool next(std::string_view& record);

private:
    // The first comma or line end at or after `from`, or npos; `from` only
    // grows from call to call.
    std::size_t nextCommaOrLineEnd(std::size_t from);

    std::string_view text_;
    std::size_t pos_ = 0;
    // The first comma at or after the last search (npos when none is left),
    // so that a file without commas is searched for one only once.
    std::size_t comma_;
    bool recordAfterComma_ = false;  // a comma always starts one more record
};

// A number field: blanks (also tabs and line feeds) are ignored wherever they
// stand; an optional sign, digits and one decimal point are taken; reading
// stops at the first other character; a field without digits is 0.
double parseNumberField(std::string_view field);

// The star record of exactly this many characters.
constexpr std::size_t kStarRecordLength = 28;
constexpr std::size_t kStarIdLength = 6;

// The fields of a 28-character star record, as read from its columns.
struct StarRecordFields {
    std::string_view id;       // columns 1-6
    double raHours = 0;        // columns 8-9
    double raTenths = 0;       // columns 10-12: minutes in tenths
    bool decNegative = false;  // column 13 is "-"
    double decDegrees = 0;     // columns 14-15
    double decMinutes = 0;     // columns 16-17
    double magnitude = 0;      // columns 19-22
};
StarRecordFields parseStarRecord(std::string_view record);

}  // namespace caelomap
