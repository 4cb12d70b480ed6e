/*
 * Turns a ForwardError into a message in the caption language by joining a per-fault prefix, a
 * middle part and a per-fault suffix. The middle part is the grid or conversion detail for
 * NoGeoidHeight and NotConvertible, nothing for CannotCompute, and the field name for every other
 * fault. Both the field names and the message shapes are looked up by casting the enum value to an
 * array index.
 */
#include "calc/forward_errors.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace vorkelan {
namespace {

// Field names in ForwardField order (None first).
using FieldNames = std::array<std::string_view, 8>;
// Entry 0 is the empty name for ForwardField::None, used by errors that name no field.
constexpr FieldNames kEnglishFields{
    "", "origin latitude", "origin longitude", "origin height", "azimuth", "distance", "destination height",
    "zenith distance"};
constexpr FieldNames kJapaneseFields{
    "", "出発地の緯度", "出発地の経度", "出発地の標高", "方位角", "距離", "目的地の標高", "天頂距離"};

// Each message is the text before the field name, the field name and the text
// after it, in ForwardFault order (None first).
struct MessageShape {
    std::string_view before, after;
};
using MessageShapes = std::array<MessageShape, 12>;
constexpr MessageShapes kEnglishMessages{{
    {"", ""},
    {"cannot read ", ""},
    {"", " is negative"},
    {"", " is outside ±90°"},
    {"", " is outside 0° to 180°"},
    {"", " is shorter than the height difference"},
    {"", " is too large"},
    {"", " is marked east or west"},
    {"", " is marked north or south"},
    {"cannot compute", ""},
    {"", ""},
    {"", ""},
}};
constexpr MessageShapes kJapaneseMessages{{
    {"", ""},
    {"", "を読み取れません"},
    {"", "が負の値です"},
    {"", "が±90°の範囲外です"},
    {"", "が0°～180°の範囲外です"},
    {"", "が高低差より短いです"},
    {"", "が大きすぎます"},
    {"", "に東西の記号があります"},
    {"", "に南北の記号があります"},
    {"計算できません", ""},
    {"ジオイド高を求められません: ", ""},
    {"座標を変換できません: ", ""},
}};

// Example: Negative on Distance in English gives "" + "distance" + " is negative", that is
// "distance is negative".
std::string MessageFrom(const MessageShape& shape, const ForwardError& error, std::string_view field)
{
    std::string message(shape.before);
    // For these two faults error.detail, the message from the grid or the conversion, takes the
    // field name's place.
    if (error.fault == ForwardFault::NoGeoidHeight || error.fault == ForwardFault::NotConvertible)
        message.append(error.detail);
    else if (error.fault != ForwardFault::CannotCompute) message.append(field);
    message.append(shape.after);
    return message;
}

}  // namespace

std::string ForwardErrorMessage(const ForwardError& error, TUiLanguage language)
{
    const bool japanese = language == TUiLanguage::Japanese;
    // The cast values index the arrays unchecked, so every ForwardFault and ForwardField value
    // needs an entry in its table.
    const MessageShape& shape = (japanese ? kJapaneseMessages : kEnglishMessages)[static_cast<std::size_t>(error.fault)];
    const std::string_view field = (japanese ? kJapaneseFields : kEnglishFields)[static_cast<std::size_t>(error.field)];
    return MessageFrom(shape, error, field);
}

// The same message with a field name chosen by the caller instead of one from the tables.
std::string ForwardErrorMessage(const ForwardError& error, std::string_view fieldName, TUiLanguage language)
{
    const MessageShapes& shapes = language == TUiLanguage::Japanese ? kJapaneseMessages : kEnglishMessages;
    return MessageFrom(shapes[static_cast<std::size_t>(error.fault)], error, fieldName);
}

}  // namespace vorkelan
