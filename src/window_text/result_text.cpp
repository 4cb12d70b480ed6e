/*
 * Turns the main window's captions and box texts into the plain-text summary. A private Lines
 * builder collects the text, ending each line in CR LF. BuildResultText writes both stations, a
 * blank line, the distances, then the forward and back azimuth blocks. Only the azimuth blocks
 * switch their wording with azimuthLanguage.
 */
#include "window_text/result_text.h"

#include <initializer_list>
#include <string_view>

#include "text/ascii.h"

namespace vorkelan {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

class Lines {
public:
    void Heading(std::string_view caption) { Line({caption, ":"}); }
    // Indents two spaces and joins caption and value with "= ", so caption "X" and value "1" give
    // "  X= 1\r\n".
    void Item(std::string_view caption, std::string_view value) { Line({"  ", caption, "= ", value}); }
    void Blank() { Line({}); }
    // Rvalue-qualified: it moves the text out, so it is called once, last, on std::move(out).
    std::string Text() && { return std::move(text_); }

private:
    void Line(std::initializer_list<std::string_view> parts)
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

std::string BuildResultText(const ResultTextSource& w, TUiLanguage azimuthLanguage)
{
    using B = ResultBox;
    Lines out;
    const StationTexts& st = w.stations;
    out.Heading(w.LabelFirstSt);
    out.Item(w.LabelLat, st.Lat1);
    out.Item(w.LabelLon, st.Lon1);
    out.Item(w.LabelAlt, st.Alt1);
    out.Heading(w.LabelSecondSt);
    out.Item(w.LabelLat, st.Lat2);
    out.Item(w.LabelLon, st.Lon2);
    out.Item(w.LabelAlt, st.Alt2);
    // The blocks give 4 + 4 + 1 + 4 + 4 + 4 = 21 lines.
    out.Blank();
    out.Heading(w.LabelLen);
    out.Item(w.LabelElliDist, TrimBlanks(w.Result(B::Distb)));
    out.Item(w.LabelM2MDist, TrimBlanks(w.Result(B::Dist)));
    out.Item(w.LabelDiff, TrimBlanks(w.Result(B::Distd)));

    // The English block has words of its own: the azimuth captions are
    // abbreviated ("Forward az.") to fit the window.
    const bool japanese = azimuthLanguage == TUiLanguage::Japanese;
    // Any language other than Japanese takes the English words.
    const AzimuthWords& words = japanese ? kJapaneseWords : kEnglishWords;
    // The Japanese heading reuses the window's caption, while the English heading is fixed text
    // whatever language the captions are in.
    out.Heading(japanese ? std::string_view(w.LabelForwardAzi) : std::string_view("Forward azimuth"));
    out.Item(words.ellipsoidal, w.Result(B::Dir12b));
    out.Item(words.straight, w.Result(B::Dir12));
    out.Item(words.difference, w.Result(B::Dir12d));
    out.Heading(japanese ? std::string_view(w.LabelBackAzi) : std::string_view("Back azimuth"));
    out.Item(words.ellipsoidal, w.Result(B::Dir21b));
    out.Item(words.straight, w.Result(B::Dir21));
    out.Item(words.difference, w.Result(B::Dir21d));
    return std::move(out).Text();
}

}  // namespace vorkelan
