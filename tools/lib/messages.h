// The language of the lines that the C++ tools write for a person (the
// gallery, tests/gallery.cpp, and the benchmark, bench/bench.cpp): French or
// English, by the same rule as the commands that start them
// (lessons_french in tools/lib/messages.sh), so that a command speaks one
// language from its first line to its last. Each text is written at the
// place it is used, in both languages side by side:
//
//   std::fprintf(stderr, said("wrote %s\n", "écrit : %s\n"), file);
//
// French puts a narrow no-break space (U+202F) before ":" ";" "!" "?" and
// inside « », as tools/lib/messages.sh does.
//
// Licence: zlib (LICENSE): copy it, change it, use it in programs of your own.
#ifndef MESSAGES_H
#define MESSAGES_H

#include <cstdlib>
#include <string>

// True when the messages are French: when the locale the person chose (the
// first set of LC_ALL, LC_MESSAGES and LANG) is not the plain C one and
// either LANGUAGE, the list of languages a desktop may set ("fr:en"), names
// French before English, or the locale starts with "fr".
inline bool lessons_french()
{
    static const bool french = [] {
        auto variable = [](const char *name) {
            const char *value = std::getenv(name);
            return std::string(value ? value : "");
        };
        std::string locale = variable("LC_ALL");
        if (locale.empty())
            locale = variable("LC_MESSAGES");
        if (locale.empty())
            locale = variable("LANG");
        // No locale, or the plain C one, asks for the untranslated texts,
        // whatever LANGUAGE says (as gettext does).
        if (locale.empty() || locale == "C" || locale.rfind("C.", 0) == 0 || locale == "POSIX")
            return false;
        // The first of French and English that LANGUAGE lists wins.
        std::string languages = variable("LANGUAGE");
        for (size_t start = 0; start < languages.size();) {
            size_t end = languages.find(':', start);
            if (end == std::string::npos)
                end = languages.size();
            std::string language = languages.substr(start, end - start);
            if (language.rfind("fr", 0) == 0)
                return true;
            if (language.rfind("en", 0) == 0)
                return false;
            start = end + 1;
        }
        return locale.rfind("fr", 0) == 0;
    }();
    return french;
}

// The text in the person's language.
inline const char *said(const char *english, const char *french)
{
    return lessons_french() ? french : english;
}

#endif
