// ZYRRegistrationReader: the line reader that the export registration file
// and the browse-format file share. Both are a header line, then records of
// key-value lines ("KEY=VALUE" or "KEY VALUE"), each record ended by an
// empty line; lines beginning with "#" are comments.
//
// White space is trimmed at both ends of a line and every run inside it
// becomes one blank, so no value holds two blanks in a row or a tab.
#ifndef ZYR_API_RESULTS_ZYRREGISTRATIONREADER_H
#define ZYR_API_RESULTS_ZYRREGISTRATIONREADER_H

#include <functional>
#include <istream>
#include <string>

class ZYRRegistrationReader {
public:
    using ValueSink = std::function<void(const std::string& key, const std::string& value)>;
    using RecordEnd = std::function<void()>;

    // Skips the header line, then hands every key-value line to onValue and
    // every record end to onEnd. The end of the stream ends the last record
    // too, whether or not its last line has a newline.
    static void read(std::istream& in, const ValueSink& onValue, const RecordEnd& onEnd);

    // The line trimmed, its white-space runs made one blank.
    static std::string normalise(const std::string& line);
    // Splits a normalised line at its first "=" (or, with nothing after
    // it, at its first blank). False when key or value comes out empty.
    static bool split(const std::string& line, std::string& key, std::string& value);
};

#endif
