// Reading the connection part of a database section and the connection key
// (see ZYRVantraDatabaseDescr.h).
#include "kernel/db/ZYRVantraDatabaseDescr.h"

#include "kernel/base/ZYRBuffer.h"
#include "kernel/base/ZYRUNLS.h"

#include <cctype>
#include <cstring>
#include <string.h>

namespace {

char* copyText(const char* text) {
    if (text == nullptr)
        return nullptr;
    char* out = new char[std::strlen(text) + 1];
    std::strcpy(out, text);
    return out;
}

// Passwords are wiped before their memory goes back.
void freeSecret(char*& text) {
    if (text != nullptr) {
        explicit_bzero(text, std::strlen(text));
        delete[] text;
        text = nullptr;
    }
}

} // namespace

ZYRVantraDatabaseDescr::ZYRVantraDatabaseDescr() = default;

ZYRVantraDatabaseDescr::ZYRVantraDatabaseDescr(short& rc, std::istream& par) {
    rc = 0;
    if (!ZYRBuffer::checkToken(par, "dbname", -2)) {
        rc = -2;
        return;
    }
    char* token = nullptr;
    ZYRBuffer::readToken(par, token);
    if (token == nullptr || token[0] == '\0') {
        delete[] token;
        rc = -2;
        return;
    }
    pivDbName = token;
    if (ZYRBuffer::checkOptionalToken(par, "userid")) {
        token = nullptr;
        ZYRBuffer::readToken(par, token);
        pivUserId = token;
    }
    if (ZYRBuffer::checkOptionalToken(par, "password")) {
        char* line = nullptr;
        ZYRBuffer::getLine(par, line, 0, 0);
        pivPassword = ZYRUNLS::decodeNLS(line != nullptr ? line : "");
        freeSecret(line);
    }
    if (!ZYRBuffer::checkToken(par, "end-of-database-setting", -2)) {
        rc = -2;
        return;
    }
    if (pivUserId != nullptr)
        buildHashKey();
}

ZYRVantraDatabaseDescr::~ZYRVantraDatabaseDescr() {
    delete[] pivDbName;
    delete[] pivProductName;
    delete[] pivProductRelease;
    delete[] pivUserId;
    freeSecret(pivPassword);
    delete[] pivKey;
}

void ZYRVantraDatabaseDescr::setUserId(const char* user) {
    delete[] pivUserId;
    pivUserId = copyText(user);
}

void ZYRVantraDatabaseDescr::buildHashKey() {
    std::string key = std::string(pivDbName != nullptr ? pivDbName : "") + " " +
                      (pivUserId != nullptr ? pivUserId : "");
    for (char& c : key)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    delete[] pivKey;
    pivKey = copyText(key.c_str());
}
