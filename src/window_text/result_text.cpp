#include "window_text/result_text.h"

#include <initializer_list>
#include <string_view>

#include "text/ascii.h"

namespace vorkelan {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

class Lines {
public:
    void heading(std::string_view caption) { line({caption, ":"}); }
    void item(std::string_view caption, std::string_view value) { line({"  ", caption, "= ", value}); }
    void blank() { line({}); }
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

std::string BuildResultText(const ResultTextSource& w, TUiLanguage azimuthLanguage)
{
    using B = ResultBox;
    Lines out;
    const StationTexts& st = w.Stations;
    out.heading(w.LabelFirstSt);
    out.item(w.LabelLat, st.Lat1);
    out.item(w.LabelLon, st.Lon1);
    out.item(w.LabelAlt, st.Alt1);
    out.heading(w.LabelSecondSt);
    out.item(w.LabelLat, st.Lat2);
    out.item(w.LabelLon, st.Lon2);
    out.item(w.LabelAlt, st.Alt2);
    out.blank();
    out.heading(w.LabelLen);
    out.item(w.LabelElliDist, trimBlanks(w.Result(B::Distb)));
    out.item(w.LabelM2MDist, trimBlanks(w.Result(B::Dist)));
    out.item(w.LabelDiff, trimBlanks(w.Result(B::Distd)));

    // The English block has words of its own: the azimuth captions are
    // abbreviated ("Forward az.") to fit the window.
    const bool japanese = azimuthLanguage == TUiLanguage::Japanese;
    const AzimuthWords& words = japanese ? kJapaneseWords : kEnglishWords;
    out.heading(japanese ? std::string_view(w.LabelForwardAzi) : std::string_view("Forward azimuth"));
    out.item(words.ellipsoidal, w.Result(B::Dir12b));
    out.item(words.straight, w.Result(B::Dir12));
    out.item(words.difference, w.Result(B::Dir12d));
    out.heading(japanese ? std::string_view(w.LabelBackAzi) : std::string_view("Back azimuth"));
    out.item(words.ellipsoidal, w.Result(B::Dir21b));
    out.item(words.straight, w.Result(B::Dir21));
    out.item(words.difference, w.Result(B::Dir21d));
    return std::move(out).text();
}

}  // namespace vorkelan
