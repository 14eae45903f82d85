// Password input of the tools and hiding of command-line passwords.
#include "tools/common/ZYRToolPassword.h"

#include <cstdio>
#include <cstring>
#include <unistd.h>

std::string zyrGetPassword(const char* prompt) {
    std::string password;
    if (isatty(STDIN_FILENO)) {
        // The C library's prompt keeps its buffer: take a copy and clear it.
        char* typed = getpass(prompt);
        if (typed != nullptr) {
            password = typed;
            explicit_bzero(typed, std::strlen(typed));
        }
        return password;
    }
    char word[101];
    word[0] = '\0';
    if (std::scanf("%100s", word) != 1)
        word[0] = '\0';
    password = word;
    explicit_bzero(word, sizeof word);
    return password;
}

void zyrHideArgument(char* argument) {
    if (argument != nullptr)
        std::memset(argument, 'x', std::strlen(argument));
}
