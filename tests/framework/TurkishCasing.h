#pragma once
// Puts the process under Turkish casing rules, where the capital of 'i' is a
// dotted capital I, for as long as the scope lives: the C++ global locale
// always (through a ctype facet), the C library's locale too when the system
// has a Turkish locale installed. Key forming must not change under it.
#include <clocale>
#include <locale>
#include <string>

class TurkishCasing {
public:
    TurkishCasing() : _previousGlobal(std::locale::global(std::locale(std::locale::classic(), new Ctype))) {
        if (const char* current = std::setlocale(LC_ALL, nullptr)) {
            _previousC = current;
        }
        for (const char* name : {"tr_TR.UTF-8", "tr_TR.utf8", "tr_TR.ISO-8859-9", "tr_TR"}) {
            if (std::setlocale(LC_ALL, name) != nullptr) {
                break;
            }
        }
    }
    ~TurkishCasing() {
        std::setlocale(LC_ALL, _previousC.c_str());
        std::locale::global(_previousGlobal);
    }
    TurkishCasing(const TurkishCasing&) = delete;
    TurkishCasing& operator=(const TurkishCasing&) = delete;

private:
    class Ctype final : public std::ctype<char> {
    protected:
        char do_toupper(char c) const override { return c == 'i' ? '\xDD' : std::ctype<char>::do_toupper(c); }
        const char* do_toupper(char* low, const char* high) const override {
            for (; low < high; ++low) {
                *low = do_toupper(*low);
            }
            return high;
        }
    };

    std::locale _previousGlobal;
    std::string _previousC = "C";
};
