// ZYRBuffer: the whitespace tokenizer with one token of push-back through
// which the kernel reads its keyword-and-value texts (parameter files, the
// sections that cursors, mappings and database descriptions read, output
// parameter files).
//
// All state is class-level: one tokenizer per process, used by one reader
// after another. Texts handed out through `char*&` are new arrays that the
// caller owns and releases with delete[]. The line buffer (pcvBuffer, cvSize,
// extend) is shared with the flat-file cursor, which reads records into it.
#ifndef ZYR_KERNEL_BASE_ZYRBUFFER_H
#define ZYR_KERNEL_BASE_ZYRBUFFER_H

#include <istream>
#include <string>

class ZYRBuffer {
public:
    // The current token, of any length. When cvTokenInAuxBuffer is 1 it has
    // been pushed back and is the next token read; readers that start a new
    // body set the flag to 0 to drop it.
    static std::string pcvAuxBuffer;
    static int cvTokenInAuxBuffer;

    // The line buffer: pcvInitBuffer at first, replaced by larger heap
    // buffers as long lines arrive; cvSize is its size in bytes.
    static char pcvInitBuffer[1000];
    static char* pcvBuffer;
    static long cvSize;

    // Scratch in which callers format numbers for message inserts.
    static char pcvAuxBuffer2[100];
    static char pcvAuxBuffer3[100];

    // Takes the next token and returns a new copy of it in `out` (also the
    // result). At the end of the input the token is empty.
    static char* readToken(std::istream& is, char*& out);

    // 1 when the next token is `keyword` (exact); else reports 2001 with the
    // caller's severity (inserts: token, keyword) and returns 0. The token is
    // consumed either way.
    static int checkToken(std::istream& is, const char* keyword, short severity);

    // 1 when the next token is `keyword`; else 0 and the token (when one was
    // read) is pushed back for the next read.
    static int checkOptionalToken(std::istream& is, const char* keyword);

    // 1 when the next token is one of the n words; `result` gets the value at
    // the same position. Else reports 2002 (inserts: token, the words joined
    // by ", ") and returns 0 with `result` unchanged.
    static int checkTokens(std::istream& is, long n, const char* const* words, const long* values,
                           long& result, short severity);

    // Position of the word equal to the next token, else -1 with the token
    // pushed back.
    static long checkOptionalTokens(std::istream& is, long n, const char* const* words);

    // The rest of the current line, blanks (0x20) removed at both ends, into a
    // new text. skipEmpty: pass over empty lines. usePushed: a pushed-back
    // token starts the line (else it stays pushed back). 0, or 1 with an
    // empty text and warning 2006 at the end of the input.
    static short getLine(std::istream& is, char*& out, int skipEmpty, int usePushed);

    // One whole line: leading blanks kept, trailing blanks removed only with
    // trimTrailing; a pushed-back token stays pushed back. Results as getLine.
    static short getWholeLine(std::istream& is, char*& out, int trimTrailing);

    // getWholeLine without the first `skip` characters (clamped to the line).
    static short getWholeLineTail(std::istream& is, char*& out, long skip, int trimTrailing);

    // A text block: a line with the number n of line breaks, then n + 1
    // lines joined by line feeds. A negative n gives none (null). The result
    // is that of the count line, or 1 when the input ends inside the block.
    static short getText(std::istream& is, char*& out);

    // Reads up to the next line break into the line buffer from `offset` on,
    // growing the buffer as needed; the line break is consumed, not kept.
    // With usePushed and a pushed-back token, the token is put at `offset`
    // first. The line is NUL-terminated in pcvBuffer.
    static void readLine(std::istream& is, int usePushed, long offset);

    // Makes the line buffer at least `size` bytes (its contents are dropped).
    static void extend(long size);

    // The number of the line (from 1) that the stream is reading, or that
    // holds the position at when one is given, for messages; 0 when the
    // stream cannot tell. The stream's state and position are kept.
    static long lineNumber(std::istream& is, std::streampos at = std::streampos(-1));

private:
    static bool nextToken(std::istream& is);
    static void grow();
};

#endif
