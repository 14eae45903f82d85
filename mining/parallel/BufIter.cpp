// Reading a buffer's records within its size.
#include "mining/parallel/BufIter.h"

char* BufIter::operator()(int n) {
    if (buf == nullptr || buf->data == nullptr || n < 0 || pos >= buf->size ||
        n > buf->size - pos) {
        return nullptr;
    }
    char* p = buf->data + pos;
    pos += n;
    return p;
}
