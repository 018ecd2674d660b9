// Builds the help file from the German help texts under help/: an index of
// topics and pages of at most 20 lines of at most 70 code page 437 characters.
//
// Source format (UTF-8): a line "@N title" starts the page of topic N (the
// title is only for the writer); the lines up to the next "@" line are the
// page, with trailing blank lines dropped; lines starting with "#" before the
// first page are comments. Every topic from 1 to the highest must be there.
//
// File layout, little-endian: N (int32), version 331 (int32), then for each
// topic t = 1..N the offset of its text from the start of the text area
// (int32) and its line count (int32); then the text area, each line a length
// byte followed by its characters.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cp437.h"

namespace {

constexpr int kMaxLines = 20;
constexpr size_t kMaxWidth = 70;

struct Page {
    std::vector<std::string> lines; // code page 437
    std::string source;             // file:line for messages
};

bool ReadSource(const std::string& path, std::map<int, Page>& pages)
{
    std::ifstream in(path);
    if (!in) {
        std::cerr << path << ": cannot open\n";
        return false;
    }
    std::string line;
    int lineNo = 0;
    Page* page = nullptr;
    bool ok = true;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line[0] == '@') {
            const int topic = std::atoi(line.c_str() + 1);
            if (topic <= 0 || topic > 65535) {
                std::cerr << path << ":" << lineNo << ": bad topic number\n";
                ok = false;
                page = nullptr;
                continue;
            }
            if (pages.count(topic)) {
                std::cerr << path << ":" << lineNo << ": topic " << topic << " given twice\n";
                ok = false;
            }
            page = &pages[topic];
            page->lines.clear();
            page->source = path + ":" + std::to_string(lineNo);
            continue;
        }
        if (!page)
            continue; // comments before the first page
        const std::string text = Cp437(line);
        if (text.size() > kMaxWidth) {
            std::cerr << path << ":" << lineNo << ": line of " << text.size() << " characters (at most " << kMaxWidth
                      << ")\n";
            ok = false;
        }
        page->lines.push_back(text);
    }
    for (auto& [topic, p] : pages)
        while (!p.lines.empty() && p.lines.back().find_first_not_of(' ') == std::string::npos)
            p.lines.pop_back();
    return ok;
}

void PutInt32(std::string& out, int32_t v)
{
    const auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((u >> (8 * i)) & 0xFF);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::cerr << "usage: helpbuild OUTPUT.hlp SOURCE.txt...\n";
        return 2;
    }
    std::map<int, Page> pages;
    bool ok = true;
    for (int i = 2; i < argc; ++i)
        ok = ReadSource(argv[i], pages) && ok;
    const int count = pages.empty() ? 0 : pages.rbegin()->first;
    for (int t = 1; t <= count; ++t) {
        auto it = pages.find(t);
        if (it == pages.end()) {
            std::cerr << "topic " << t << " is missing\n";
            ok = false;
        } else if (it->second.lines.size() > static_cast<size_t>(kMaxLines)) {
            std::cerr << it->second.source << ": topic " << t << " has " << it->second.lines.size()
                      << " lines (at most " << kMaxLines << ")\n";
            ok = false;
        }
    }
    if (!ok)
        return 1;

    std::string index, text;
    PutInt32(index, count);
    PutInt32(index, 331);
    for (int t = 1; t <= count; ++t) {
        const Page& p = pages[t];
        PutInt32(index, static_cast<int32_t>(text.size()));
        PutInt32(index, static_cast<int32_t>(p.lines.size()));
        for (const std::string& l : p.lines) {
            text += static_cast<char>(l.size());
            text += l;
        }
    }
    const std::string tmp = std::string(argv[1]) + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary);
        out << index << text;
        if (!out) {
            std::cerr << argv[1] << ": cannot write\n";
            return 1;
        }
    }
    if (std::rename(tmp.c_str(), argv[1]) != 0) {
        std::cerr << argv[1] << ": cannot write\n";
        return 1;
    }
    return 0;
}
