// The CSV converter: a delimited text file becomes the fixed-width flat file
// that the mining programs read, with the load tool's description file beside
// it. It stands alone: every setting comes from the environment.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

class ZYRCsvConverter {
public:
    // Exit statuses of the program.
    enum { cvOk = 0, cvDataError = 1, cvNoInput = 2, cvNoOutput = 3 };

    struct Settings {
        int separator = -1; // -1: guess
        int newlineBytes = 1;
        std::string separatorOut = " ";
        std::string terminator = " .";
        int headerLines = 1;
        char stringDelim = '"';
        std::string missingValue;
    };

    // Reads the ZYR_CSV_ variables; false (with a message on the error
    // stream) for a value that cannot be used.
    static bool readSettings(Settings& settings);

    explicit ZYRCsvConverter(const Settings& settings) : ivSettings(settings) {}

    // The whole conversion; the outputs appear only when it succeeds.
    int convert(const std::string& inFile, const std::string& outFile, const std::string* descFile);

    // The type a value suggests: 2 discrete, 1 continuous, 0 categorical.
    static int valueType(const std::string& value);

private:
    struct Column {
        std::string name;
        size_t width = 0;
        size_t offset = 0;
        int type = 2;
    };

    // What reading one line gave.
    enum LineEnd { cvLine, cvLastLine, cvNoMore, cvError };

    bool guessSeparator();
    bool separatorFits(int sep, char delim);
    LineEnd readLine(std::vector<std::string>& fields);
    int dataError(const char* text);
    bool skipHeaderLines();
    int work(const std::string& outFile, const std::string* descFile);
    bool writeRecord(std::FILE* out, const std::vector<std::string>& fields);
    int writeDescription(const std::string& tmpName, const std::string& outFile);

    Settings ivSettings;
    std::FILE* ivIn = nullptr;
    char ivDelim = '"';
    int ivLine = 1; // the data line being read, from 1
    bool ivCountLines = false;
    std::vector<Column> ivColumns;
    bool ivHeader = false;
    size_t ivRecordLength = 0;
};
