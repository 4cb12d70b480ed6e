/*
 * Builds a plain-text summary of a calculation from the window's captions and box texts: each
 * station's latitude, longitude and height, then the three lengths, then the forward and back
 * azimuth, each with its ellipsoidal, straight and difference values. Lines collects "caption:"
 * headings and "  caption= value" items, each ended with CRLF. For the Japanese locale the azimuth
 * headings come from w's captions and the row words from kJapaneseWords; any other locale gets
 * fixed English words.
 */
#include "calc/result_text.h"

#include <initializer_list>
#include <string_view>

namespace vorkelan {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

// Drops spaces and control characters at both ends.
std::string_view trimBlanks(std::string_view s)
{
    // Any byte at or below space counts, so tabs, CR and LF are dropped too; the unsigned cast
    // keeps UTF-8 bytes from reading as negative and being trimmed.
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

class Lines {
public:
    void heading(std::string_view caption) { line({caption, ":"}); }
    void item(std::string_view caption, std::string_view value) { line({"  ", caption, "= ", value}); }
    void blank() { line({}); }
    // Callable only on an rvalue, as std::move(out).text(), so the text is moved out once at the
    // end.
    std::string text() && { return std::move(text_); }

private:
    void line(std::initializer_list<std::string_view> parts)
    {
        for (std::string_view p : parts) text_ += p;
        text_ += kLineEnd;
    }
    std::string text_;
};

struct AzimuthWords {
    std::string_view ellipsoidal, straight, difference;
};
constexpr AzimuthWords kEnglishWords{"Ellipsoidal", "Straight", "Difference"};
constexpr AzimuthWords kJapaneseWords{"沿面", "直線", "差異"};

}  // namespace

std::string BuildResultText(const ResultTextSource& w, LCID localeId)
{
    Lines out;
    out.heading(w.LabelFirstSt);
    out.item(w.LabelLat, w.EditLat1);
    out.item(w.LabelLon, w.EditLon1);
    out.item(w.LabelAlt, w.EditAlt1);
    out.heading(w.LabelSecondSt);
    out.item(w.LabelLat, w.EditLat2);
    out.item(w.LabelLon, w.EditLon2);
    out.item(w.LabelAlt, w.EditAlt2);
    out.blank();
    out.heading(w.LabelLen);
    // Only the three length texts are trimmed, so "  12.5 " becomes "12.5"; station and azimuth
    // texts go in as they stand.
    out.item(w.LabelElliDist, trimBlanks(w.EditDistb));
    out.item(w.LabelM2MDist, trimBlanks(w.EditDist));
    out.item(w.LabelDiff, trimBlanks(w.EditDistd));

    // The English block has words of its own: the azimuth captions are
    // abbreviated ("Forward az.") to fit the window.
    const bool japanese = localeId == kLcidJapanese;
    const AzimuthWords& words = japanese ? kJapaneseWords : kEnglishWords;
    out.heading(japanese ? std::string_view(w.LabelForwardAzi) : std::string_view("Forward azimuth"));
    out.item(words.ellipsoidal, w.EditDir12b);
    out.item(words.straight, w.EditDir12);
    out.item(words.difference, w.EditDir12d);
    out.heading(japanese ? std::string_view(w.LabelBackAzi) : std::string_view("Back azimuth"));
    out.item(words.ellipsoidal, w.EditDir21b);
    out.item(words.straight, w.EditDir21);
    out.item(words.difference, w.EditDir21d);
    return std::move(out).text();
}

}  // namespace vorkelan
