// ZYRDUStdString: reference-counted text blocks for the source writers.
#include "kernel/codegen/ZYRDUStdString.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <ostream>

ZYRDUStdString::StringMem* ZYRDUStdString::StringMem::allocMem(std::uint32_t size) {
    void* raw = std::malloc(sizeof(StringMem) + size);
    if (raw == nullptr) {
        throw std::bad_alloc();
    }
    StringMem* mem = static_cast<StringMem*>(raw);
    mem->size = size;
    mem->refs = 1;
    mem->text()[0] = '\0';
    return mem;
}

ZYRDUStdString::StringMem* ZYRDUStdString::StringMem::allocZYRCHAR(const char* text) {
    std::size_t len = std::strlen(text);
    StringMem* mem = allocMem(static_cast<std::uint32_t>(len + 1));
    std::memcpy(mem->text(), text, len + 1);
    return mem;
}

void ZYRDUStdString::StringMem::dropref() {
    if (--refs <= 0) {
        std::free(this);
    }
}

ZYRDUStdString::ZYRDUStdString(const char* text) {
    if (text != nullptr) {
        mem_ = StringMem::allocZYRCHAR(text);
    }
}

ZYRDUStdString::ZYRDUStdString(const ZYRDUStdString& other) : mem_(other.mem_) {
    if (mem_ != nullptr) {
        ++mem_->refs;
    }
}

ZYRDUStdString& ZYRDUStdString::operator=(const ZYRDUStdString& other) {
    if (mem_ == other.mem_) {
        return *this;
    }
    discardRef();
    mem_ = other.mem_;
    if (mem_ != nullptr) {
        ++mem_->refs;
    }
    return *this;
}

ZYRDUStdString::~ZYRDUStdString() {
    discardRef();
}

void ZYRDUStdString::discardRef() {
    if (mem_ != nullptr) {
        mem_->dropref();
        mem_ = nullptr;
    }
}

void ZYRDUStdString::append(const char* text) {
    if (text == nullptr) {
        return;
    }
    if (mem_ == nullptr) {
        mem_ = StringMem::allocZYRCHAR(text);
        return;
    }
    std::size_t oldLen = std::strlen(mem_->text());
    std::size_t addLen = std::strlen(text);
    StringMem* grown = StringMem::allocMem(static_cast<std::uint32_t>(oldLen + addLen + 1));
    std::memcpy(grown->text(), mem_->text(), oldLen);
    std::memcpy(grown->text() + oldLen, text, addLen + 1);
    mem_->dropref();
    mem_ = grown;
}

const char* ZYRDUStdString::c_str() const {
    return mem_ ? mem_->text() : nullptr;
}

std::size_t ZYRDUStdString::mylength() const {
    return mem_ ? std::strlen(mem_->text()) : 0;
}

char* ZYRDUStdString::newstr(const char* text) {
    if (text == nullptr) {
        return nullptr;
    }
    std::size_t len = std::strlen(text);
    char* copy = new char[len + 1];
    std::memcpy(copy, text, len + 1);
    return copy;
}

char* ZYRDUStdString::newstrcat(const char* a, const char* b) {
    std::size_t la = a ? std::strlen(a) : 0;
    std::size_t lb = b ? std::strlen(b) : 0;
    char* out = new char[la + lb + 1];
    if (la > 0) {
        std::memcpy(out, a, la);
    }
    if (lb > 0) {
        std::memcpy(out + la, b, lb);
    }
    out[la + lb] = '\0';
    return out;
}

std::ostream& operator<<(std::ostream& out, const ZYRDUStdString& s) {
    if (s.c_str() != nullptr) {
        out << s.c_str();
    }
    return out;
}
