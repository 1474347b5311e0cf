// The built-in theme catalogue data and its lookups. The tables are
// constant and complete; lookups compare keys byte for byte.

#include "theme/catalogue/builtin_themes.hpp"

#include <algorithm>

namespace q7::theme {
namespace {

constexpr SlotTable slots(std::string_view dk1, std::string_view lt1, std::string_view dk2, std::string_view lt2,
                          std::string_view a1, std::string_view a2, std::string_view a3, std::string_view a4,
                          std::string_view a5, std::string_view a6, std::string_view hlink, std::string_view fol) {
  return {dk1, lt1, dk2, lt2, a1, a2, a3, a4, a5, a6, hlink, fol};
}

// The two common master looks: dark text on light backgrounds and light text
// on dark ones.
constexpr MasterLook look(std::string_view background, std::string_view title, std::string_view body,
                          std::string_view c1t, std::string_view c1b, std::string_view c2t, std::string_view c2b,
                          std::string_view c3t, std::string_view c3b, std::string_view c4t, std::string_view c4b) {
  return {background, title, body, {{{c1t, c1b}, {c2t, c2b}, {c3t, c3b}, {c4t, c4b}}}};
}
constexpr MasterLook light_look(std::string_view background) {
  return look(background, "#000000", "#000000", "dk1", "dk1", "dk1", "dk1", "lt1", "lt1", "lt1", "lt1");
}
constexpr MasterLook dark_look(std::string_view background) {
  return look(background, "#FFFFFF", "#FFFFFF", "dk1", "dk1", "dk1", "dk1", "lt1", "lt1", "lt1", "lt1");
}

constexpr std::array<BuiltinColorScheme, 24> kColorSchemes{{
    {"office", "Office", slots("#000000", "#FFFFFF", "#0E2841", "#E8E8E8", "#156082", "#E97132", "#196B24", "#0F9ED5", "#A02B93", "#4EA72E", "#467886", "#96607D")},
    {"office-2013-2022", "Office 2013 - 2022", slots("#000000", "#FFFFFF", "#44546A", "#E7E6E6", "#4472C4", "#ED7D31", "#A5A5A5", "#FFC000", "#5B9BD5", "#70AD47", "#0563C1", "#954F72")},
    {"office-2007-2010", "Office 2007 - 2010", slots("#000000", "#FFFFFF", "#1F497D", "#EEECE1", "#4F81BD", "#C0504D", "#9BBB59", "#8064A2", "#4BACC6", "#F79646", "#0000FF", "#800080")},
    {"grayscale", "Grayscale", slots("#000000", "#FFFFFF", "#000000", "#F8F8F8", "#DDDDDD", "#B2B2B2", "#969696", "#808080", "#5F5F5F", "#4D4D4D", "#5F5F5F", "#919191")},
    {"blue-warm", "Blue Warm", slots("#000000", "#FFFFFF", "#242852", "#ACCBF9", "#4A66AC", "#629DD1", "#297FD5", "#7F8FA9", "#5AA2AE", "#9D90A0", "#9454C3", "#3EBBF0")},
    {"blue", "Blue", slots("#000000", "#FFFFFF", "#17406D", "#DBEFF9", "#0F6FC6", "#009DD9", "#0BD0D9", "#10CF9B", "#7CCA62", "#A5C249", "#F49100", "#85DFD0")},
    {"blue-ii", "Blue II", slots("#000000", "#FFFFFF", "#335B74", "#DFE3E5", "#1CADE4", "#2683C6", "#27CED7", "#42BA97", "#3E8853", "#62A39F", "#6EAC1C", "#B26B02")},
    {"blue-green", "Blue Green", slots("#000000", "#FFFFFF", "#373545", "#CEDBE6", "#3494BA", "#58B6C0", "#75BDA7", "#7A8C8E", "#84ACB6", "#2683C6", "#6B9F25", "#9F6715")},
    {"green", "Green", slots("#000000", "#FFFFFF", "#455F51", "#E3DED1", "#549E39", "#8AB833", "#C0CF3A", "#029676", "#4AB5C4", "#0989B1", "#6B9F25", "#BA6906")},
    {"green-yellow", "Green Yellow", slots("#000000", "#FFFFFF", "#455F51", "#E2DFCC", "#99CB38", "#63A537", "#37A76F", "#44C1A3", "#4EB3CF", "#51C3F9", "#EE7B08", "#977B2D")},
    {"yellow", "Yellow", slots("#000000", "#FFFFFF", "#39302A", "#E5DEDB", "#FFCA08", "#F8931D", "#CE8D3E", "#EC7016", "#E64823", "#9C6A6A", "#2998E3", "#7F723D")},
    {"yellow-orange", "Yellow Orange", slots("#000000", "#FFFFFF", "#4E3B30", "#FBEEC9", "#F0A22E", "#A5644E", "#B58B80", "#C3986D", "#A19574", "#C17529", "#AD1F1F", "#FFC42F")},
    {"orange", "Orange", slots("#000000", "#FFFFFF", "#637052", "#CCDDEA", "#E48312", "#BD582C", "#865640", "#9B8357", "#C2BC80", "#94A088", "#2998E3", "#8C8C8C")},
    {"orange-red", "Orange Red", slots("#000000", "#FFFFFF", "#696464", "#E9E5DC", "#D34817", "#9B2D1F", "#A28E6A", "#956251", "#918485", "#855D5D", "#CC9900", "#96A9A9")},
    {"red-orange", "Red Orange", slots("#000000", "#FFFFFF", "#505046", "#EEECE1", "#E84C22", "#FFBD47", "#B64926", "#FF8427", "#CC9900", "#B22600", "#CC9900", "#666699")},
    {"red", "Red", slots("#000000", "#FFFFFF", "#323232", "#E5C243", "#A5300F", "#D55816", "#E19825", "#B19C7D", "#7F5F52", "#B27D49", "#6B9F25", "#B26B02")},
    {"red-violet", "Red Violet", slots("#000000", "#FFFFFF", "#454551", "#D8D9DC", "#E32D91", "#C830CC", "#4EA6DC", "#4775E7", "#8971E1", "#D54773", "#6B9F25", "#8C8C8C")},
    {"violet", "Violet", slots("#000000", "#FFFFFF", "#373545", "#DCD8DC", "#AD84C6", "#8784C7", "#5D739A", "#6997AF", "#84ACB6", "#6F8183", "#69A020", "#8C8C8C")},
    {"violet-ii", "Violet II", slots("#000000", "#FFFFFF", "#632E62", "#EAE5EB", "#92278F", "#9B57D3", "#755DD9", "#665EB8", "#45A5ED", "#5982DB", "#0066FF", "#666699")},
    {"median", "Median", slots("#000000", "#FFFFFF", "#775F55", "#EBDDC3", "#94B6D2", "#DD8047", "#A5AB81", "#D8B25C", "#7BA79D", "#968C8C", "#F7B615", "#704404")},
    {"paper", "Paper", slots("#000000", "#FFFFFF", "#444D26", "#FEFAC9", "#A5B592", "#F3A447", "#E7BC29", "#D092A7", "#9C85C0", "#809EC2", "#8E58B6", "#7F6F6F")},
    {"marquee", "Marquee", slots("#000000", "#FFFFFF", "#5E5E5E", "#DDDDDD", "#418AB3", "#A6B727", "#F69200", "#838383", "#FEC306", "#DF5327", "#F59E00", "#B2B2B2")},
    {"slipstream", "Slipstream", slots("#000000", "#FFFFFF", "#212745", "#B4DCFA", "#4E67C8", "#5ECCF3", "#A7EA52", "#5DCEAF", "#FF8021", "#F14124", "#56C7AA", "#59A8D1")},
    {"aspect", "Aspect", slots("#000000", "#FFFFFF", "#323232", "#E3DED1", "#F07F09", "#9F2936", "#1B587C", "#4E8542", "#604878", "#C19859", "#6B9F25", "#B26B02")},
}};

constexpr std::array<BuiltinFontScheme, 26> kFontSchemes{{
    {"office", "Office", "Aptos Display", "Aptos"},
    {"office-2013-2022", "Office 2013 - 2022", "Calibri Light", "Calibri"},
    {"office-2007-2010", "Office 2007 - 2010", "Cambria", "Calibri"},
    {"calibri", "Calibri", "Calibri", "Calibri"},
    {"arial", "Arial", "Arial", "Arial"},
    {"corbel", "Corbel", "Corbel", "Corbel"},
    {"candara", "Candara", "Candara", "Candara"},
    {"cambria", "Cambria", "Cambria", "Cambria"},
    {"garamond", "Garamond", "Garamond", "Garamond"},
    {"georgia", "Georgia", "Georgia", "Georgia"},
    {"calibri-cambria", "Calibri-Cambria", "Calibri", "Cambria"},
    {"consolas-verdana", "Consolas-Verdana", "Consolas", "Verdana"},
    {"arial-timesnewroman", "Arial-TimesNewRoman", "Arial", "Times New Roman"},
    {"arialblack-arial", "ArialBlack-Arial", "Arial Black", "Arial"},
    {"calibrilight-constantia", "CalibriLight-Constantia", "Calibri Light", "Constantia"},
    {"centurygothic", "CenturyGothic", "Century Gothic", "Century Gothic"},
    {"centurygothic-palatinolinotype", "CenturyGothic-PalatinoLinotype", "Century Gothic", "Palatino Linotype"},
    {"centuryschoolbook", "CenturySchoolbook", "Century Schoolbook", "Century Schoolbook"},
    {"constantia-franklingothicbook", "Constantia-FranklinGothicBook", "Constantia", "Franklin Gothic Book"},
    {"franklingothic", "FranklinGothic", "Franklin Gothic Medium", "Franklin Gothic Book"},
    {"garamond-trebuchetms", "Garamond-trebuchetMs", "Garamond", "Trebuchet MS"},
    {"gillsansmt", "GillSansMt", "Gill Sans MT", "Gill Sans MT"},
    {"timesnewroman-arial", "TimesNewRoman-Arial", "Times New Roman", "Arial"},
    {"trebuchetms", "TrebuchetMs", "Trebuchet MS", "Trebuchet MS"},
    {"twcenmt", "TwCenMT", "Tw Cen MT", "Tw Cen MT"},
    {"twcenmt-rockwell", "TwCenMT-Rockwell", "Tw Cen MT", "Rockwell"},
}};

constexpr TitleSlideLook kTitle_badge_1{"accent1", "#2A1A00", "#2A1A00", std::nullopt, std::nullopt};
constexpr TitleSlideLook kTitle_badge_2{"accent1", "#0B082E", "#0B082E", std::nullopt, std::nullopt};
constexpr TitleSlideLook kTitle_badge_3{"accent1", "#000000", "#000000", std::nullopt, std::nullopt};
constexpr TitleSlideLook kTitle_badge_4{"accent1", "#171312", "#171312", std::nullopt, std::nullopt};
constexpr TitleSlideLook kTitle_crop_2{"accent1", "#1A2E40", "#EBE7DD", std::nullopt, std::nullopt};
constexpr TitleSlideLook kTitle_crop_3{"accent1", "#432A30", "#F2F2F0", std::nullopt, std::nullopt};
constexpr TitleSlideLook kTitle_crop_4{"accent1", "#4A2318", "#4A2318", std::nullopt, std::nullopt};
constexpr TitleSlideLook kTitle_dividend_1{"lt1", "#4D1434", "#3D3D3D", std::nullopt, std::uint8_t{1}};
constexpr TitleSlideLook kTitle_dividend_2{"lt1", "#1A3260", "#3D3D3D", std::nullopt, std::uint8_t{1}};
constexpr TitleSlideLook kTitle_dividend_3{"lt1", "#366658", "#3D3D3D", std::nullopt, std::uint8_t{1}};
constexpr TitleSlideLook kTitle_dividend_4{"lt1", "#465359", "#3D3D3D", std::nullopt, std::uint8_t{1}};
constexpr TitleSlideLook kTitle_dune_1{"dk1", "#F0EDE6", "#F0EDE6", ColorMapSlots{"dk1", "lt1", "dk2", "lt2"}, std::uint8_t{4}};
constexpr TitleSlideLook kTitle_frame_4{"dk2", "#FFFFFF", "#818E9F", std::nullopt, std::uint8_t{3}};
constexpr TitleSlideLook kTitle_modulo_1{"dk2", "#FFFFFF", "#FFFFFF", std::nullopt, std::nullopt};
constexpr TitleSlideLook kTitle_parcel_1{"accent2", "#262626", "#FFFFFF", ColorMapSlots{"dk1", "lt1", "dk2", "lt2"}, std::nullopt};
constexpr TitleSlideLook kTitle_parcel_3{"accent2", "#262626", "#FFFFFF", std::nullopt, std::nullopt};
constexpr TitleSlideLook kTitle_parcel_4{"accent2", "#262626", "#FFFFFF", ColorMapSlots{"dk1", "lt1", "dk2", "lt2"}, std::nullopt};
constexpr TitleSlideLook kTitle_savon_1{"lt2", "#000000", "#000000", ColorMapSlots{"lt1", "dk1", "lt2", "dk2"}, std::uint8_t{6}};
constexpr TitleSlideLook kTitle_savon_2{"lt2", "#000000", "#736059", ColorMapSlots{"lt1", "dk1", "lt2", "dk2"}, std::uint8_t{2}};
constexpr TitleSlideLook kTitle_savon_3{"lt1", "#E3DED1", "#E3DED1", std::nullopt, std::nullopt};
constexpr TitleSlideLook kTitle_savon_4{"#B1DDFF", "#000000", "#000000", ColorMapSlots{"lt1", "dk1", "lt2", "dk2"}, std::nullopt};
constexpr TitleSlideLook kTitle_shoji_1{"lt2", "#1D3433", "#1D3433", ColorMapSlots{"lt1", "dk1", "lt2", "dk2"}, std::uint8_t{2}};

constexpr std::array<BuiltinThemeVariant, 3> kFurther_atlas{{
    {std::uint8_t{1}, nullptr, slots("#000000", "#FFFFFF", "#454545", "#E0E0E0", "#10B6F4", "#3C78C3", "#9F52D0", "#D64198", "#DA2228", "#F18318", "#38DDEC", "#A8DEE8"), "Calibri Light", "Rockwell", light_look("lt1"), kNormalColorMap, std::uint8_t{1}},
    {std::uint8_t{1}, nullptr, slots("#000000", "#FFFFFF", "#454545", "#E0E0E0", "#78C30D", "#099B62", "#21CFDF", "#179FDF", "#E75710", "#F89C19", "#7CDE25", "#BCE8A8"), "Calibri Light", "Rockwell", light_look("lt1"), kNormalColorMap, std::uint8_t{1}},
    {std::uint8_t{1}, nullptr, slots("#000000", "#FFFFFF", "#454545", "#E0E0E0", "#F3960F", "#E04116", "#9D4DE7", "#449EF3", "#39C6BE", "#88C933", "#EBB41F", "#E1D676"), "Calibri Light", "Rockwell", light_look("lt1"), kNormalColorMap, std::uint8_t{1}},
}};
constexpr std::array<BuiltinThemeVariant, 3> kFurther_badge{{
    {std::uint8_t{2}, &kTitle_badge_2, slots("#000000", "#FFFFFF", "#0B082E", "#F3F3F2", "#62B4C6", "#1B376E", "#9EBE55", "#C65E5E", "#D3BA55", "#96648A", "#62B4C6", "#96648A"), "Impact", "Gill Sans MT", look("lt2", "#0B082E", "#000000", "dk2", "dk1", "dk2", "dk1", "lt2", "lt1", "lt2", "lt1"), kNormalColorMap, std::nullopt},
    {std::uint8_t{2}, &kTitle_badge_3, slots("#000000", "#FFFFFF", "#1B2F36", "#F3F3F2", "#A38D51", "#5A3D40", "#5D988C", "#A85752", "#809A67", "#67645A", "#5D988C", "#846794"), "Impact", "Gill Sans MT", light_look("lt2"), kNormalColorMap, std::nullopt},
    {std::uint8_t{2}, &kTitle_badge_4, slots("#000000", "#FFFFFF", "#171312", "#F7F0DF", "#53AE6E", "#326267", "#C5C34A", "#BF6546", "#81B5A8", "#636455", "#81B5A8", "#936888"), "Impact", "Gill Sans MT", look("lt2", "#171312", "#000000", "dk2", "dk1", "dk2", "dk1", "lt2", "lt1", "lt2", "lt1"), kNormalColorMap, std::nullopt},
}};
constexpr std::array<BuiltinThemeVariant, 3> kFurther_berlin{{
    {std::uint8_t{3}, nullptr, slots("#000000", "#FFFFFF", "#1F8094", "#E7E6E6", "#39CDE7", "#60DE72", "#DDCC64", "#F49D50", "#E44951", "#D666F9", "#4BF7ED", "#95E9F4"), "Trebuchet MS", "Trebuchet MS", dark_look("dk2"), kInvertedColorMap, std::uint8_t{11}},
    {std::uint8_t{3}, nullptr, slots("#000000", "#FFFFFF", "#6A9C41", "#E7E6E6", "#A7D535", "#EACA4F", "#FD9850", "#F46442", "#54D289", "#6AD8CB", "#CAFB50", "#DEFF8B"), "Trebuchet MS", "Trebuchet MS", dark_look("dk2"), kInvertedColorMap, std::uint8_t{11}},
    {std::uint8_t{3}, nullptr, slots("#000000", "#FFFFFF", "#8D4585", "#E7E6E6", "#F35AE6", "#FC5283", "#F67C64", "#F89F65", "#55C6BA", "#84A3FD", "#6ED4F6", "#9FECFC"), "Trebuchet MS", "Trebuchet MS", dark_look("dk2"), kInvertedColorMap, std::uint8_t{11}},
}};
constexpr std::array<BuiltinThemeVariant, 3> kFurther_celestial{{
    {std::uint8_t{4}, nullptr, slots("#000000", "#FFFFFF", "#16476F", "#EBEBEB", "#E5B458", "#F77754", "#D8507E", "#BC70EE", "#3CA2E2", "#91BF77", "#71DDAB", "#A6E4C7"), "Calibri Light", "Calibri", dark_look("dk2"), kInvertedColorMap, std::uint8_t{11}},
    {std::uint8_t{4}, nullptr, slots("#000000", "#FFFFFF", "#104C7E", "#EBEBEB", "#94CE67", "#49D1CD", "#61A5D6", "#9D8CD3", "#E45C8A", "#F98C61", "#AAF172", "#E7F19A"), "Calibri Light", "Calibri", dark_look("dk2"), kInvertedColorMap, std::uint8_t{11}},
    {std::uint8_t{4}, nullptr, slots("#000000", "#FFFFFF", "#3F296A", "#EBEBEB", "#E84574", "#798FF2", "#95C369", "#EE875A", "#C363E8", "#6AADC8", "#FE80C7", "#FBA3EC"), "Calibri Light", "Calibri", dark_look("dk2"), kInvertedColorMap, std::uint8_t{11}},
}};
constexpr std::array<BuiltinThemeVariant, 3> kFurther_circuit{{
    {std::uint8_t{5}, nullptr, slots("#000000", "#FFFFFF", "#2B5F27", "#D8FC68", "#DDC855", "#FCA03D", "#E36439", "#C2935B", "#88C25C", "#BFCC86", "#FFCE23", "#FDEB86"), "Tw Cen MT", "Tw Cen MT", dark_look("dk2"), kInvertedColorMap, std::uint8_t{11}},
    {std::uint8_t{5}, nullptr, slots("#000000", "#FFFFFF", "#8D1E14", "#FF744E", "#E9B758", "#FE8943", "#AEA27C", "#90B46E", "#71AEC1", "#C98DE7", "#FF7A22", "#FDCD86"), "Tw Cen MT", "Tw Cen MT", dark_look("dk2"), kInvertedColorMap, std::uint8_t{11}},
    {std::uint8_t{5}, nullptr, slots("#000000", "#FFFFFF", "#252C36", "#7C96A3", "#4FD093", "#54BCDF", "#A262D0", "#D7537B", "#E78045", "#84C350", "#22FFFF", "#9BF3FD"), "Tw Cen MT", "Tw Cen MT", dark_look("dk2"), kInvertedColorMap, std::uint8_t{11}},
}};
constexpr std::array<BuiltinThemeVariant, 3> kFurther_crop{{
    {std::uint8_t{6}, &kTitle_crop_2, slots("#000000", "#FFFFFF", "#1A2E40", "#EBE7DD", "#69A1AB", "#F2C418", "#87492C", "#4A845E", "#DC9528", "#9A5D78", "#66C8E3", "#B162A1"), "Franklin Gothic Book", "Franklin Gothic Book", look("lt2", "#1A2E40", "#1A2E40", "dk2", "dk2", "dk2", "dk2", "lt2", "lt2", "lt2", "lt2"), kNormalColorMap, std::nullopt},
    {std::uint8_t{6}, &kTitle_crop_3, slots("#000000", "#FFFFFF", "#432A30", "#F2F2F0", "#836C9F", "#BDAB56", "#B0565D", "#55B1BC", "#4D925F", "#E08C4A", "#55B1BC", "#836C9F"), "Franklin Gothic Book", "Franklin Gothic Book", look("lt2", "#432A30", "#432A30", "dk2", "dk2", "dk2", "dk2", "lt2", "lt2", "lt2", "lt2"), kNormalColorMap, std::nullopt},
    {std::uint8_t{6}, &kTitle_crop_4, slots("#000000", "#FFFFFF", "#4A2318", "#EDECEB", "#F3C82E", "#A26176", "#74A94E", "#188E8D", "#EE913A", "#DF5D4A", "#188E8D", "#A26176"), "Franklin Gothic Book", "Franklin Gothic Book", look("lt2", "#4A2318", "#4A2318", "dk2", "dk2", "dk2", "dk2", "lt2", "lt2", "lt2", "lt2"), kNormalColorMap, std::nullopt},
}};
constexpr std::array<BuiltinThemeVariant, 3> kFurther_dividend{{
    {std::uint8_t{7}, &kTitle_dividend_2, slots("#000000", "#FFFFFF", "#3D3D3D", "#EBEBEB", "#1A3260", "#4590B8", "#45CBE8", "#969FA7", "#A2C777", "#42955F", "#828282", "#A5A5A5"), "Gill Sans MT", "Gill Sans MT", look("lt1", "#3D3D3D", "#3D3D3D", "accent1", "dk2", "accent1", "dk2", "dk1", "lt2", "accent1", "lt2"), kNormalColorMap, std::uint8_t{1}},
    {std::uint8_t{7}, &kTitle_dividend_3, slots("#000000", "#FFFFFF", "#3D3D3D", "#EBEBEB", "#366658", "#8CB64A", "#88D5A9", "#969FA7", "#E8A844", "#A1561F", "#828282", "#A5A5A5"), "Gill Sans MT", "Gill Sans MT", look("lt1", "#3D3D3D", "#3D3D3D", "accent1", "dk2", "accent1", "dk2", "dk1", "lt2", "accent1", "lt2"), kNormalColorMap, std::uint8_t{1}},
    {std::uint8_t{7}, &kTitle_dividend_4, slots("#000000", "#FFFFFF", "#3D3D3D", "#EBEBEB", "#465359", "#ED8428", "#E6C46D", "#969FA7", "#A9C37C", "#5A8071", "#828282", "#A5A5A5"), "Gill Sans MT", "Gill Sans MT", look("lt1", "#3D3D3D", "#3D3D3D", "accent1", "dk2", "accent1", "dk2", "dk1", "lt2", "accent1", "lt2"), kNormalColorMap, std::uint8_t{1}},
}};
constexpr std::array<BuiltinThemeVariant, 3> kFurther_droplet{{
    {std::uint8_t{8}, nullptr, slots("#000000", "#FFFFFF", "#27537E", "#AABED7", "#E34B7A", "#AC339A", "#6953B7", "#1D7EAB", "#43AFD6", "#DE85E1", "#ED87A6", "#C99EAC"), "Tw Cen MT", "Tw Cen MT", light_look("lt2"), kNormalColorMap, std::uint8_t{10}},
    {std::uint8_t{8}, nullptr, slots("#000000", "#FFFFFF", "#1C647B", "#98B7D3", "#274FA4", "#48A8D0", "#53B18F", "#D78D38", "#BA3F51", "#AE52D9", "#2AA2DA", "#76A3B8"), "Tw Cen MT", "Tw Cen MT", light_look("lt2"), kNormalColorMap, std::uint8_t{10}},
    {std::uint8_t{8}, nullptr, slots("#000000", "#FFFFFF", "#4B4B4B", "#B5B5B5", "#9AC43E", "#44BA98", "#43A9D9", "#6274D8", "#AB54D7", "#D15B37", "#BFE962", "#C0D591"), "Tw Cen MT", "Tw Cen MT", dark_look("dk1"), kInvertedColorMap, std::uint8_t{4}},
}};
constexpr std::array<BuiltinThemeVariant, 3> kFurther_facet{{
    {std::uint8_t{10}, nullptr, slots("#000000", "#FFFFFF", "#2C3C43", "#EBEBEB", "#5FCBEF", "#2E83C3", "#42D0A2", "#2E946B", "#42B051", "#96D141", "#3FCDE7", "#A9D3E1"), "Trebuchet MS", "Trebuchet MS", look("lt1", "#5FCBEF", "#000000", "accent1", "dk1", "accent1", "dk1", "accent1", "lt1", "accent1", "lt1"), kNormalColorMap, std::uint8_t{1}},
    {std::uint8_t{10}, nullptr, slots("#000000", "#FFFFFF", "#2C3C43", "#EBEBEB", "#F496CB", "#BC356F", "#E65331", "#F27E19", "#F2AC19", "#BC80E0", "#EF5285", "#F77F90"), "Trebuchet MS", "Trebuchet MS", look("lt1", "#F496CB", "#000000", "accent1", "dk1", "accent1", "dk1", "accent1", "lt1", "accent1", "lt1"), kNormalColorMap, std::uint8_t{1}},
    {std::uint8_t{10}, nullptr, slots("#000000", "#FFFFFF", "#2C3C43", "#EBEBEB", "#90C226", "#54A021", "#E6B91E", "#E76618", "#C42F1A", "#918655", "#99CA3C", "#B9D181"), "Trebuchet MS", "Trebuchet MS", look("dk2", "#90C226", "#FFFFFF", "accent1", "dk1", "accent1", "dk1", "accent1", "lt1", "accent1", "lt1"), kInvertedColorMap, std::uint8_t{3}},
}};
constexpr std::array<BuiltinThemeVariant, 3> kFurther_frame{{
    {std::uint8_t{11}, nullptr, slots("#000000", "#FFFFFF", "#4E3B30", "#FBEEC9", "#F0A22E", "#A5644E", "#B58B80", "#C3986D", "#A19574", "#C17529", "#AD1F1F", "#FFC42F"), "Corbel", "Corbel", look("lt1", "#000000", "#000000", "dk1", "dk1", "dk1", "dk1", "#FFFFFF", "lt1", "#FFFFFF", "lt1"), kNormalColorMap, std::uint8_t{1}},
    {std::uint8_t{11}, nullptr, slots("#2F2B20", "#FFFFFF", "#675E47", "#DFDCB7", "#A9A57C", "#9CBEBD", "#D2CB6C", "#95A39D", "#C89F5D", "#B1A089", "#D25814", "#849A0A"), "Corbel", "Corbel", look("lt1", "#2F2B20", "#2F2B20", "dk1", "dk1", "dk1", "dk1", "#FFFFFF", "lt1", "#FFFFFF", "lt1"), kNormalColorMap, std::uint8_t{1}},
    {std::uint8_t{11}, &kTitle_frame_4, slots("#000000", "#FFFFFF", "#4A3F38", "#EEEDCB", "#818E9F", "#D26400", "#C3BA45", "#8A8552", "#F3B843", "#786C71", "#46A7CA", "#B2B2B2"), "Corbel", "Corbel", look("dk2", "#FFFFFF", "#4A3F38", "accent1", "accent1", "accent1", "accent1", "#FFFFFF", "accent1", "#FFFFFF", "accent1"), kInvertedColorMap, std::uint8_t{3}},
}};
constexpr std::array<BuiltinThemeVariant, 3> kFurther_gallery{{
    {std::uint8_t{12}, nullptr, slots("#000000", "#FFFFFF", "#454545", "#DCDCE0", "#415588", "#4294B6", "#087D7C", "#2CB663", "#DF8822", "#BC410A", "#5977C4", "#A1A9BF"), "Century Gothic", "Century Gothic", light_look("lt1"), kNormalColorMap, std::uint8_t{9}},
    {std::uint8_t{12}, nullptr, slots("#000000", "#FFFFFF", "#454545", "#EDEBE7", "#5FA534", "#DCAB34", "#D26D23", "#972323", "#236797", "#2FB6C6", "#8FC639", "#E7C272"), "Palatino Linotype", "Palatino Linotype", light_look("lt2"), kNormalColorMap, std::uint8_t{10}},
    {std::uint8_t{12}, nullptr, slots("#000000", "#FFFFFF", "#454545", "#DFD9D5", "#FB8C29", "#F2C351", "#D0CBA5", "#A2C476", "#57C293", "#06BFDE", "#FBAE29", "#EDC47E"), "Rockwell", "Rockwell", look("dk1", "#FB8C29", "#FFFFFF", "accent1", "dk1", "accent1", "dk1", "accent1", "lt1", "accent1", "lt1"), kInvertedColorMap, std::uint8_t{12}},
}};
constexpr std::array<BuiltinThemeVariant, 7> kFurther_integral{{
    {std::uint8_t{13}, nullptr, slots("#000000", "#FFFFFF", "#455F51", "#E3DED1", "#99CB38", "#63A537", "#E6D024", "#CC9700", "#4EB3CF", "#378DA6", "#6B9F25", "#B26B02"), "Tw Cen MT Condensed", "Tw Cen MT", light_look("lt1"), kNormalColorMap, std::uint8_t{1}},
    {std::uint8_t{13}, nullptr, slots("#2E2B21", "#FFFFFF", "#605B4F", "#D8D6BE", "#A9A57C", "#9CBEBD", "#D2CB6C", "#95A39D", "#C89F5D", "#B1A089", "#D25814", "#849A0A"), "Tw Cen MT Condensed", "Tw Cen MT", look("lt1", "#2E2B21", "#2E2B21", "dk1", "dk1", "dk1", "dk1", "lt1", "lt1", "lt1", "lt1"), kNormalColorMap, std::uint8_t{1}},
    {std::uint8_t{13}, nullptr, slots("#2E2B21", "#FFFFFF", "#605B4F", "#D8D6BE", "#A9A57C", "#9CBEBD", "#D2CB6C", "#95A39D", "#C89F5D", "#B1A089", "#D25814", "#849A0A"), "Tw Cen MT Condensed", "Tw Cen MT", dark_look("dk1"), kInvertedColorMap, std::uint8_t{4}},
    {std::uint8_t{13}, nullptr, slots("#000000", "#FFFFFF", "#534949", "#CCD1B9", "#C66951", "#BF974D", "#928B70", "#87706B", "#94734E", "#6F777D", "#CC9900", "#C0C0C0"), "Tw Cen MT Condensed", "Tw Cen MT", light_look("lt1"), kNormalColorMap, std::uint8_t{1}},
    {std::uint8_t{13}, nullptr, slots("#000000", "#FFFFFF", "#514949", "#E1E1DB", "#9DBFBE", "#DB8631", "#E3CC5A", "#ACADA8", "#927C61", "#B3B435", "#0000FF", "#800080"), "Tw Cen MT Condensed", "Tw Cen MT", light_look("lt1"), kNormalColorMap, std::uint8_t{1}},
    {std::uint8_t{13}, nullptr, slots("#000000", "#FFFFFF", "#373545", "#CEDBE6", "#3494BA", "#58B6C0", "#75BDA7", "#7A8C8E", "#84ACB6", "#2683C6", "#6B9F25", "#B26B02"), "Tw Cen MT Condensed", "Tw Cen MT", light_look("lt1"), kNormalColorMap, std::uint8_t{1}},
    {std::uint8_t{13}, nullptr, slots("#000000", "#FFFFFF", "#564B3C", "#ECEDD1", "#93A299", "#CF543F", "#B5AE53", "#848058", "#E8B54D", "#786C71", "#CCCC00", "#B2B2B2"), "Tw Cen MT Condensed", "Tw Cen MT", dark_look("dk2"), kInvertedColorMap, std::uint8_t{3}},
}};
constexpr std::array<BuiltinThemeVariant, 3> kFurther_ion_boardroom{{
    {std::uint8_t{14}, nullptr, slots("#000000", "#FFFFFF", "#1E5155", "#EBEBEB", "#B01513", "#EA6312", "#E6B729", "#6AAC90", "#5F9C9D", "#9E5E9B", "#58C1BA", "#9DFFCB"), "Century Gothic", "Century Gothic", look("lt1", "#000000", "#000000", "dk1", "dk1", "dk1", "dk1", "lt1", "lt1", "dk2", "lt1"), kNormalColorMap, std::uint8_t{1}},
    {std::uint8_t{14}, nullptr, slots("#000000", "#FFFFFF", "#0E5580", "#EBEBEB", "#ACD433", "#E6C133", "#EF7A24", "#5AA0F5", "#75CEEC", "#65D6A0", "#C4E46E", "#BDE0FB"), "Century Gothic", "Century Gothic", look("lt1", "#000000", "#000000", "dk1", "dk1", "dk1", "dk1", "lt1", "lt1", "dk2", "lt1"), kNormalColorMap, std::uint8_t{1}},
    {std::uint8_t{14}, nullptr, slots("#000000", "#FFFFFF", "#EE5818", "#EBEBEB", "#F5A408", "#FA731A", "#AB9281", "#A18CD0", "#8EBBD2", "#ACC995", "#FAC96A", "#FCDB9B"), "Century Gothic", "Century Gothic", look("lt1", "#000000", "#000000", "dk1", "dk1", "dk1", "dk1", "lt1", "lt1", "dk2", "lt1"), kNormalColorMap, std::uint8_t{1}},
}};
constexpr std::array<BuiltinThemeVariant, 3> kFurther_ion{{
    {std::uint8_t{14}, nullptr, slots("#000000", "#FFFFFF", "#0E5580", "#EBEBEB", "#ACD433", "#E6C133", "#EF7A24", "#5AA0F5", "#75CEEC", "#65D6A0", "#C4E46E", "#BDE0FB"), "Century Gothic", "Century Gothic", look("dk2", "#EBEBEB", "#FFFFFF", "dk2", "dk1", "dk2", "dk1", "lt2", "lt1", "lt2", "lt1"), kInvertedColorMap, std::uint8_t{11}},
    {std::uint8_t{14}, nullptr, slots("#000000", "#FFFFFF", "#3B3059", "#EBEBEB", "#B31166", "#E33D6F", "#E45F3C", "#E9943A", "#9B6BF2", "#D53DD0", "#EC76B5", "#E8ACCD"), "Century Gothic", "Century Gothic", look("dk2", "#EBEBEB", "#FFFFFF", "dk2", "dk1", "dk2", "dk1", "lt2", "lt1", "lt2", "lt1"), kInvertedColorMap, std::uint8_t{11}},
    {std::uint8_t{14}, nullptr, slots("#000000", "#FFFFFF", "#EE5818", "#EBEBEB", "#F5A408", "#FA731A", "#AB9281", "#A18CD0", "#8EBBD2", "#ACC995", "#FAC96A", "#FCDB9B"), "Century Gothic", "Century Gothic", look("dk2", "#EBEBEB", "#FFFFFF", "dk2", "dk1", "dk2", "dk1", "lt2", "lt1", "lt2", "lt1"), kInvertedColorMap, std::uint8_t{11}},
}};
constexpr std::array<BuiltinThemeVariant, 3> kFurther_madison{{
    {std::uint8_t{15}, nullptr, slots("#000000", "#FFFFFF", "#1F282E", "#C2F5FC", "#4091F3", "#8BBCF1", "#CB6A6A", "#C567AF", "#A684F9", "#A9ACEE", "#6D9CC5", "#6D82A0"), "Arial", "Arial", dark_look("dk1"), kInvertedColorMap, std::uint8_t{12}},
    {std::uint8_t{15}, nullptr, slots("#000000", "#FFFFFF", "#2C2D1F", "#FAF2C5", "#EA9736", "#EACF56", "#77D4D6", "#54AFDC", "#88C363", "#D9D899", "#A7A574", "#8B887A"), "Arial", "Arial", dark_look("dk1"), kInvertedColorMap, std::uint8_t{12}},
    {std::uint8_t{15}, nullptr, slots("#000000", "#FFFFFF", "#2D251F", "#FAE9C5", "#ED3846", "#F87184", "#EC9DA9", "#ECC190", "#FFB268", "#F98657", "#B97669", "#9E9483"), "Arial", "Arial", dark_look("dk1"), kInvertedColorMap, std::uint8_t{12}},
}};
constexpr std::array<BuiltinThemeVariant, 3> kFurther_main_event{{
    {std::uint8_t{16}, nullptr, slots("#000000", "#FFFFFF", "#424242", "#C8C8C8", "#EE8011", "#CEC079", "#93A569", "#69A58B", "#6DAABD", "#B24A4B", "#EE8E11", "#BFAE7F"), "Impact", "Impact", look("lt1", "#EE8011", "#000000", "accent1", "dk1", "accent1", "dk1", "accent1", "lt1", "accent1", "lt1"), kNormalColorMap, std::uint8_t{9}},
    {std::uint8_t{16}, nullptr, slots("#000000", "#FFFFFF", "#424242", "#C8C8C8", "#8FA751", "#629D7D", "#5A7AAB", "#AA618F", "#BA5445", "#C8A547", "#91BF1A", "#ADBE82"), "Impact", "Impact", look("lt1", "#8FA751", "#000000", "accent1", "dk1", "accent1", "dk1", "accent1", "lt1", "accent1", "lt1"), kNormalColorMap, std::uint8_t{9}},
    {std::uint8_t{16}, nullptr, slots("#000000", "#FFFFFF", "#424242", "#C8C8C8", "#346492", "#6DA5D4", "#538C79", "#93B75D", "#DEB050", "#BB5354", "#3289DD", "#859EB6"), "Impact", "Impact", look("lt1", "#346492", "#000000", "accent1", "dk1", "accent1", "dk1", "accent1", "lt1", "accent1", "lt1"), kNormalColorMap, std::uint8_t{9}},
}};
constexpr std::array<BuiltinThemeVariant, 3> kFurther_mesh{{
    {std::uint8_t{17}, nullptr, slots("#000000", "#FFFFFF", "#363D46", "#EBEBEB", "#A9E023", "#1FCDB6", "#5F99C9", "#AE65D1", "#D06423", "#DCAB11", "#ADE133", "#C2EA66"), "Century Gothic", "Century Gothic", look("dk2", "#A9E023", "#FFFFFF", "accent1", "dk1", "dk1", "dk1", "accent1", "lt1", "accent1", "lt1"), kInvertedColorMap, std::uint8_t{11}},
    {std::uint8_t{17}, nullptr, slots("#000000", "#FFFFFF", "#363D46", "#EBEBEB", "#5AD0B8", "#47BB7E", "#96CD4B", "#61C7DD", "#2495CF", "#5A74D1", "#72CEBB", "#98E6D6"), "Century Gothic", "Century Gothic", look("dk2", "#5AD0B8", "#FFFFFF", "accent1", "dk1", "accent1", "dk1", "accent1", "lt1", "accent1", "lt1"), kInvertedColorMap, std::uint8_t{11}},
    {std::uint8_t{17}, nullptr, slots("#000000", "#FFFFFF", "#363D46", "#EBEBEB", "#F4B54B", "#A2C84E", "#4BC298", "#4CB5D3", "#9167E3", "#E05073", "#E19520", "#E8B15D"), "Century Gothic", "Century Gothic", look("dk2", "#F4B54B", "#FFFFFF", "accent1", "dk1", "accent1", "dk1", "accent1", "lt1", "accent1", "lt1"), kInvertedColorMap, std::uint8_t{11}},
}};
constexpr std::array<BuiltinThemeVariant, 3> kFurther_office_2013_2022_theme{{
    {std::uint8_t{0}, nullptr, slots("#000000", "#FFFFFF", "#44546A", "#E7E6E6", "#1D9A78", "#8BC145", "#36AFCE", "#1D6FA9", "#B74919", "#F19D19", "#0563C1", "#954F72"), "Calibri Light", "Calibri", light_look("lt1"), kNormalColorMap, std::uint8_t{1}},
    {std::uint8_t{0}, nullptr, slots("#000000", "#FFFFFF", "#44546A", "#E7E6E6", "#4472C4", "#ED7D31", "#A5A5A5", "#FFC000", "#5B9BD5", "#70AD47", "#0563C1", "#954F72"), "Calibri Light", "Calibri", dark_look("dk1"), kInvertedColorMap, std::uint8_t{4}},
    {std::uint8_t{0}, nullptr, slots("#000000", "#FFFFFF", "#44546A", "#E7E6E6", "#29AF8C", "#97BE49", "#3D9CCC", "#7C60C6", "#C9492C", "#D58C2E", "#0563C1", "#954F72"), "Calibri Light", "Calibri", dark_look("dk1"), kInvertedColorMap, std::uint8_t{4}},
}};
constexpr std::array<BuiltinThemeVariant, 3> kFurther_office_theme{{
    {std::uint8_t{9}, nullptr, slots("#000000", "#FFFFFF", "#0E2841", "#E8E8E8", "#196B24", "#4EA72E", "#156082", "#0F9ED5", "#A02B93", "#E97132", "#467886", "#96607D"), "Aptos Display", "Aptos", light_look("lt1"), kNormalColorMap, std::uint8_t{1}},
    {std::uint8_t{9}, nullptr, slots("#000000", "#FFFFFF", "#0E2841", "#E8E8E8", "#156082", "#E97132", "#196B24", "#0F9ED5", "#A02B93", "#4EA72E", "#538D9D", "#A5738E"), "Aptos Display", "Aptos", dark_look("dk1"), kInvertedColorMap, std::uint8_t{4}},
    {std::uint8_t{9}, nullptr, slots("#000000", "#FFFFFF", "#0E2841", "#E8E8E8", "#196B24", "#4EA72E", "#156082", "#0F9ED5", "#A02B93", "#E97132", "#538D9D", "#A5738E"), "Aptos Display", "Aptos", dark_look("dk1"), kInvertedColorMap, std::uint8_t{4}},
}};
constexpr std::array<BuiltinThemeVariant, 3> kFurther_organic{{
    {std::uint8_t{18}, nullptr, slots("#000000", "#FFFFFF", "#212121", "#DADADA", "#B15E28", "#B13228", "#8B7B56", "#E09C41", "#9EAE51", "#6E7355", "#D37A21", "#CA8F55"), "Garamond", "Garamond", light_look("lt1"), kNormalColorMap, std::uint8_t{9}},
    {std::uint8_t{18}, nullptr, slots("#000000", "#FFFFFF", "#212121", "#DADADA", "#D9B247", "#CC702D", "#B53A31", "#815F56", "#AE9E7C", "#7B8865", "#BB7826", "#CF9C5F"), "Garamond", "Garamond", light_look("lt1"), kNormalColorMap, std::uint8_t{9}},
    {std::uint8_t{18}, nullptr, slots("#000000", "#FFFFFF", "#212121", "#DADADA", "#AB946B", "#C04F32", "#DD8C3C", "#8E684C", "#CBAF62", "#803348", "#86724D", "#B99E84"), "Garamond", "Garamond", light_look("lt1"), kNormalColorMap, std::uint8_t{9}},
}};
constexpr std::array<BuiltinThemeVariant, 3> kFurther_parcel{{
    {std::uint8_t{19}, nullptr, slots("#000000", "#FFFFFF", "#4A5356", "#E8E3CE", "#F6A21D", "#9BAFB5", "#C96731", "#9CA383", "#87795D", "#A0988C", "#00B0F0", "#738F97"), "Gill Sans MT", "Gill Sans MT", light_look("lt1"), kNormalColorMap, std::nullopt},
    {std::uint8_t{19}, &kTitle_parcel_3, slots("#000000", "#FFFFFF", "#635D4D", "#D8D6BA", "#9CBEBD", "#D2CB6C", "#9D9A93", "#C89F5D", "#A9A57C", "#95A39D", "#D25814", "#849A0A"), "Gill Sans MT", "Gill Sans MT", dark_look("dk2"), kInvertedColorMap, std::uint8_t{3}},
    {std::uint8_t{19}, &kTitle_parcel_4, slots("#000000", "#FFFFFF", "#5E5E5E", "#DDDDDD", "#A6B727", "#418AB3", "#F69200", "#838383", "#FEC306", "#DF5327", "#F59E00", "#B2B2B2"), "Gill Sans MT", "Gill Sans MT", light_look("lt2"), kNormalColorMap, std::uint8_t{2}},
}};
constexpr std::array<BuiltinThemeVariant, 3> kFurther_quotable{{
    {std::uint8_t{20}, nullptr, slots("#000000", "#FFFFFF", "#212121", "#636363", "#9ECD33", "#E19933", "#DC5D3D", "#A967CB", "#5EA5DD", "#44BEA9", "#8F8F8F", "#A5A5A5"), "Century Gothic", "Century Gothic", look("dk2", "#FEFEFE", "#FFFFFF", "dk1", "dk1", "#FEFEFE", "dk1", "#FEFEFE", "lt1", "#FEFEFE", "lt1"), kInvertedColorMap, std::uint8_t{3}},
    {std::uint8_t{20}, nullptr, slots("#000000", "#FFFFFF", "#212121", "#636363", "#8664B0", "#D75BCD", "#E54D86", "#DE4547", "#F16E40", "#EB9C5A", "#8F8F8F", "#A5A5A5"), "Century Gothic", "Century Gothic", look("dk2", "#FEFEFE", "#FFFFFF", "dk1", "dk1", "#FEFEFE", "dk1", "#FEFEFE", "lt1", "#FEFEFE", "lt1"), kInvertedColorMap, std::uint8_t{3}},
    {std::uint8_t{20}, nullptr, slots("#000000", "#FFFFFF", "#212121", "#636363", "#F03B5E", "#DC6FEC", "#60B1F2", "#6AD5BB", "#E8AB4E", "#F56447", "#8F8F8F", "#A5A5A5"), "Century Gothic", "Century Gothic", look("dk2", "#FEFEFE", "#FFFFFF", "dk1", "dk1", "#FEFEFE", "dk1", "#FEFEFE", "lt1", "#FEFEFE", "lt1"), kInvertedColorMap, std::uint8_t{3}},
}};
constexpr std::array<BuiltinThemeVariant, 3> kFurther_savon{{
    {std::uint8_t{21}, &kTitle_savon_2, slots("#000000", "#FFFFFF", "#736059", "#E7E0C7", "#92B0C8", "#E37C3D", "#A5AB81", "#E9B635", "#7BA79D", "#968C8C", "#F7A115", "#969696"), "Garamond", "Garamond", light_look("lt1"), kNormalColorMap, std::nullopt},
    {std::uint8_t{21}, &kTitle_savon_3, slots("#000000", "#FFFFFF", "#455F51", "#E3DED1", "#549E39", "#8AB833", "#C0CF3A", "#029676", "#4AB5C4", "#0989B1", "#6B9F25", "#B26B02"), "Century Gothic", "Century Gothic", dark_look("lt1"), kInvertedColorMap, std::nullopt},
    {std::uint8_t{21}, &kTitle_savon_4, slots("#000000", "#FFFFFF", "#373545", "#BCD0E0", "#3494BA", "#58B6C0", "#75BDA7", "#7A8C8E", "#84ACB6", "#6793CD", "#6B9F25", "#9F6715"), "Century Gothic", "Century Gothic", dark_look("dk2"), kInvertedColorMap, std::uint8_t{3}},
}};
constexpr std::array<BuiltinThemeVariant, 3> kFurther_vapor_trail{{
    {std::uint8_t{22}, nullptr, slots("#000000", "#FFFFFF", "#454545", "#DADADA", "#01D17D", "#84C72A", "#E1D126", "#E29932", "#E56526", "#D63731", "#35FA7F", "#BAFC85"), "Century Gothic", "Century Gothic", dark_look("dk1"), kInvertedColorMap, std::uint8_t{4}},
    {std::uint8_t{22}, nullptr, slots("#000000", "#FFFFFF", "#454545", "#DADADA", "#E5224E", "#9D074E", "#7F2294", "#8D65EA", "#588FE2", "#127CA4", "#FB4AB6", "#F98FE9"), "Century Gothic", "Century Gothic", light_look("lt1"), kNormalColorMap, std::uint8_t{1}},
    {std::uint8_t{22}, nullptr, slots("#000000", "#FFFFFF", "#454545", "#DADADA", "#C4220D", "#EB7712", "#ECBD31", "#92CE4A", "#50CFB4", "#0D8EC5", "#EA5A0C", "#F09D3A"), "Century Gothic", "Century Gothic", light_look("lt1"), kNormalColorMap, std::uint8_t{1}},
}};
constexpr std::array<BuiltinThemeVariant, 3> kFurther_wisp{{
    {std::uint8_t{23}, nullptr, slots("#000000", "#FFFFFF", "#647252", "#EAE8CF", "#E78712", "#B73C26", "#865331", "#B38648", "#BBB473", "#849276", "#FDAB2A", "#CCB182"), "Century Gothic", "Century Gothic", light_look("lt2"), kNormalColorMap, std::uint8_t{10}},
    {std::uint8_t{23}, nullptr, slots("#000000", "#FFFFFF", "#2E5369", "#CFE2E7", "#353535", "#31B4E6", "#265991", "#7E40CC", "#B927E9", "#E833BF", "#2DA0F1", "#7ED1E6"), "Century Gothic", "Century Gothic", look("lt2", "#31B4E6", "#000000", "accent2", "dk1", "accent2", "dk1", "accent2", "lt1", "accent2", "lt1"), kNormalColorMap, std::uint8_t{6}},
    {std::uint8_t{23}, nullptr, slots("#000000", "#FFFFFF", "#2C333A", "#D6ECED", "#DE32DE", "#F42B8A", "#349FE7", "#565FF8", "#876BE7", "#F268C2", "#F55CF9", "#E8A0EE"), "Century Gothic", "Century Gothic", dark_look("dk2"), kInvertedColorMap, std::uint8_t{3}},
}};
constexpr std::array<BuiltinThemeVariant, 3> kFurther_wood_type{{
    {std::uint8_t{24}, nullptr, slots("#000000", "#FFFFFF", "#514949", "#E1E1DB", "#9DBFBE", "#DB8631", "#E3CC5A", "#ACADA8", "#927C61", "#B3B435", "#0000FF", "#800080"), "Arial Black", "Arial", light_look("lt1"), kNormalColorMap, std::uint8_t{1}},
    {std::uint8_t{24}, nullptr, slots("#000000", "#FFFFFF", "#775F55", "#EBDDC3", "#94B6D2", "#DD8047", "#A5AB81", "#D8B25C", "#7BA79D", "#968C8C", "#F7B615", "#704404"), "Georgia", "Trebuchet MS", light_look("lt1"), kNormalColorMap, std::uint8_t{1}},
    {std::uint8_t{24}, nullptr, slots("#000000", "#FFFFFF", "#84ACB6", "#EBE9DD", "#6F8183", "#967E96", "#CCC893", "#A54D74", "#949C6B", "#766A50", "#CC6600", "#777777"), "Century Gothic", "Bookman Old Style", light_look("lt1"), kNormalColorMap, std::uint8_t{1}},
}};

constexpr std::array<BuiltinTheme, 39> kThemes{{
    {{std::uint8_t{0}, nullptr, slots("#000000", "#FFFFFF", "#424C4E", "#EDE9E7", "#9FA597", "#AEA67E", "#957D71", "#C88769", "#97A4AA", "#9FA4A5", "#8C9484", "#C17957"), "Felix Titling", "Goudy Old Style", light_look("lt2"), kNormalColorMap, std::uint8_t{2}}, "archway", "Archway", std::span<const BuiltinThemeVariant>()},
    {{std::uint8_t{1}, nullptr, slots("#000000", "#FFFFFF", "#454545", "#E0E0E0", "#F81B02", "#FC7715", "#AFBF41", "#50C49F", "#3B95C4", "#B560D4", "#FC5A1A", "#B49E74"), "Calibri Light", "Rockwell", light_look("lt1"), kNormalColorMap, std::uint8_t{1}}, "atlas", "Atlas", std::span<const BuiltinThemeVariant>(kFurther_atlas)},
    {{std::uint8_t{0}, nullptr, slots("#000000", "#FFFFFF", "#0E2841", "#E8E8E8", "#A8BABF", "#C16A38", "#7B441F", "#DAC68B", "#B6BAA5", "#716C34", "#467886", "#96607D"), "Neue Haas Grotesk Text Pro", "Neue Haas Grotesk Text Pro", light_look("lt1"), kNormalColorMap, std::nullopt}, "axis", "Axis", std::span<const BuiltinThemeVariant>()},
    {{std::uint8_t{2}, &kTitle_badge_1, slots("#000000", "#FFFFFF", "#2A1A00", "#F3F3F2", "#F8B323", "#656A59", "#46B2B5", "#8CAA7E", "#D36F68", "#826276", "#46B2B5", "#A46694"), "Impact", "Gill Sans MT", look("lt2", "#2A1A00", "#000000", "dk2", "dk1", "dk2", "dk1", "lt2", "lt1", "lt2", "lt1"), kNormalColorMap, std::nullopt}, "badge", "Badge", std::span<const BuiltinThemeVariant>(kFurther_badge)},
    {{std::uint8_t{3}, nullptr, slots("#000000", "#FFFFFF", "#9D360E", "#E7E6E6", "#F09415", "#C1B56B", "#4BAF73", "#5AA6C0", "#D17DF9", "#FA7E5C", "#FFAE3E", "#FCC77E"), "Trebuchet MS", "Trebuchet MS", dark_look("dk2"), kInvertedColorMap, std::uint8_t{11}}, "berlin", "Berlin", std::span<const BuiltinThemeVariant>(kFurther_berlin)},
    {{std::uint8_t{0}, nullptr, slots("#000000", "#FFFFFF", "#003474", "#EFE6EB", "#28AE70", "#AC9E0C", "#EF3475", "#8961F3", "#11ADD3", "#E78813", "#CD45C3", "#E34E4E"), "Neue Haas Grotesk Text Pro", "Neue Haas Grotesk Text Pro", light_look("lt1"), kNormalColorMap, std::uint8_t{1}}, "bjorn", "Bjorn", std::span<const BuiltinThemeVariant>()},
    {{std::uint8_t{4}, nullptr, slots("#000000", "#FFFFFF", "#18276C", "#EBEBEB", "#AC3EC1", "#477BD1", "#46B298", "#90BA4C", "#DD9D31", "#E25247", "#C573D2", "#CCAEE8"), "Calibri Light", "Calibri", dark_look("dk2"), kInvertedColorMap, std::uint8_t{11}}, "celestial", "Celestial", std::span<const BuiltinThemeVariant>(kFurther_celestial)},
    {{std::uint8_t{5}, nullptr, slots("#000000", "#FFFFFF", "#134770", "#82FFFF", "#9ACD4C", "#FAA93A", "#D35940", "#B258D3", "#63A0CC", "#8AC4A7", "#B8FA56", "#7AF8CC"), "Tw Cen MT", "Tw Cen MT", dark_look("dk2"), kInvertedColorMap, std::uint8_t{11}}, "circuit", "Circuit", std::span<const BuiltinThemeVariant>(kFurther_circuit)},
    {{std::uint8_t{6}, nullptr, slots("#000000", "#FFFFFF", "#191B0E", "#EFEDE3", "#8C8D86", "#E6C069", "#897B61", "#8DAB8E", "#77A2BB", "#E28394", "#77A2BB", "#957A99"), "Franklin Gothic Book", "Franklin Gothic Book", look("lt2", "#191B0E", "#191B0E", "dk2", "dk2", "dk2", "dk2", "lt2", "lt2", "lt2", "lt2"), kNormalColorMap, std::nullopt}, "crop", "Crop", std::span<const BuiltinThemeVariant>(kFurther_crop)},
    {{std::uint8_t{0}, nullptr, slots("#000000", "#FFFFFF", "#0B0C12", "#ECF0FB", "#4970FF", "#712ED5", "#00C4B6", "#3633D1", "#4AB1FE", "#9E2FD5", "#4970FF", "#8E24FF"), "Arial Nova Light", "Arial Nova Light", dark_look("dk2"), kInvertedColorMap, std::nullopt}, "dark-gradient", "Dark gradient", std::span<const BuiltinThemeVariant>()},
    {{std::uint8_t{7}, &kTitle_dividend_1, slots("#000000", "#FFFFFF", "#3D3D3D", "#EBEBEB", "#4D1434", "#903163", "#B2324B", "#969FA7", "#66B1CE", "#40619D", "#828282", "#A5A5A5"), "Gill Sans MT", "Gill Sans MT", look("lt1", "#3D3D3D", "#3D3D3D", "accent1", "dk2", "accent1", "dk2", "dk1", "lt2", "lt2", "lt2"), kNormalColorMap, std::uint8_t{1}}, "dividend", "Dividend", std::span<const BuiltinThemeVariant>(kFurther_dividend)},
    {{std::uint8_t{8}, nullptr, slots("#000000", "#FFFFFF", "#355071", "#AABED7", "#2FA3EE", "#4BCAAD", "#86C157", "#D99C3F", "#CE6633", "#A35DD1", "#56BCFE", "#97C5E3"), "Tw Cen MT", "Tw Cen MT", light_look("lt1"), kNormalColorMap, std::uint8_t{5}}, "droplet", "Droplet", std::span<const BuiltinThemeVariant>(kFurther_droplet)},
    {{std::uint8_t{0}, &kTitle_dune_1, slots("#131313", "#FFFFFF", "#272D2B", "#F0EDE6", "#647E6B", "#476262", "#9B8C69", "#BA988C", "#A27C7C", "#79958B", "#476262", "#A27C7C"), "Neue Haas Grotesk Text Pro", "Neue Haas Grotesk Text Pro", look("lt1", "#131313", "#131313", "dk1", "dk1", "dk1", "dk1", "lt1", "lt1", "lt1", "lt1"), kNormalColorMap, std::uint8_t{1}}, "dune", "Dune", std::span<const BuiltinThemeVariant>()},
    {{std::uint8_t{9}, nullptr, slots("#000000", "#FFFFFF", "#171717", "#F7F6F3", "#C8350F", "#B6A992", "#D59A6D", "#C7793D", "#DB8464", "#3F7699", "#C8350F", "#DB8464"), "Haettenschweiler", "Trade Gothic Next Light", look("lt2", "#171717", "#171717", "dk2", "dk2", "dk2", "dk2", "lt2", "lt2", "lt2", "lt2"), kNormalColorMap, std::uint8_t{2}}, "editorial", "Editorial", std::span<const BuiltinThemeVariant>()},
    {{std::uint8_t{10}, nullptr, slots("#000000", "#FFFFFF", "#2C3C43", "#EBEBEB", "#90C226", "#54A021", "#E6B91E", "#E76618", "#C42F1A", "#918655", "#99CA3C", "#B9D181"), "Trebuchet MS", "Trebuchet MS", look("lt1", "#90C226", "#000000", "accent1", "dk1", "accent1", "dk1", "accent1", "lt1", "accent1", "lt1"), kNormalColorMap, std::uint8_t{1}}, "facet", "Facet", std::span<const BuiltinThemeVariant>(kFurther_facet)},
    {{std::uint8_t{0}, nullptr, slots("#09090C", "#FFFFFF", "#000000", "#F9EFEC", "#CB49B2", "#7C3191", "#E95D48", "#F08E6B", "#D93752", "#EE7345", "#CB49B2", "#E95D48"), "Neue Haas Grotesk Text Pro", "Neue Haas Grotesk Text Pro", dark_look("dk1"), kInvertedColorMap, std::uint8_t{4}}, "film-burn", "Film burn", std::span<const BuiltinThemeVariant>()},
    {{std::uint8_t{11}, nullptr, slots("#000000", "#FFFFFF", "#545454", "#BFBFBF", "#40BAD2", "#FAB900", "#90BB23", "#EE7008", "#1AB39F", "#D5393D", "#90BB23", "#EE7008"), "Corbel", "Corbel", look("lt1", "#000000", "#000000", "dk1", "dk1", "#FFFFFF", "dk1", "#FFFFFF", "lt1", "#FFFFFF", "lt1"), kNormalColorMap, std::uint8_t{1}}, "frame", "Frame", std::span<const BuiltinThemeVariant>(kFurther_frame)},
    {{std::uint8_t{12}, nullptr, slots("#000000", "#FFFFFF", "#454545", "#DFDBD5", "#B71E42", "#DE478E", "#BC72F0", "#795FAF", "#586EA6", "#6892A0", "#FA2B5C", "#BC658E"), "Gill Sans MT", "Gill Sans MT", light_look("lt2"), kNormalColorMap, std::uint8_t{10}}, "gallery", "Gallery", std::span<const BuiltinThemeVariant>(kFurther_gallery)},
    {{std::uint8_t{0}, nullptr, slots("#000000", "#FFFFFF", "#2C3932", "#FDF6EA", "#169C9A", "#FA9A42", "#E15C3D", "#E78A67", "#A74B40", "#3D9072", "#169C9A", "#E15C3D"), "Neue Haas Grotesk Text Pro", "Neue Haas Grotesk Text Pro", light_look("lt1"), kNormalColorMap, std::uint8_t{1}}, "helena", "Helena", std::span<const BuiltinThemeVariant>()},
    {{std::uint8_t{13}, nullptr, slots("#000000", "#FFFFFF", "#335B74", "#DFE3E5", "#1CADE4", "#2683C6", "#27CED7", "#42BA97", "#3E8853", "#62A39F", "#6B9F25", "#B26B02"), "Tw Cen MT Condensed", "Tw Cen MT", light_look("lt1"), kNormalColorMap, std::uint8_t{1}}, "integral", "Integral", std::span<const BuiltinThemeVariant>(kFurther_integral)},
    {{std::uint8_t{14}, nullptr, slots("#000000", "#FFFFFF", "#3B3059", "#EBEBEB", "#B31166", "#E33D6F", "#E45F3C", "#E9943A", "#9B6BF2", "#D53DD0", "#8F8F8F", "#A5A5A5"), "Century Gothic", "Century Gothic", look("lt1", "#000000", "#000000", "dk1", "dk1", "dk1", "dk1", "lt1", "lt1", "dk2", "lt1"), kNormalColorMap, std::uint8_t{1}}, "ion-boardroom", "Ion Boardroom", std::span<const BuiltinThemeVariant>(kFurther_ion_boardroom)},
    {{std::uint8_t{14}, nullptr, slots("#000000", "#FFFFFF", "#1E5155", "#EBEBEB", "#B01513", "#EA6312", "#E6B729", "#6AAC90", "#54849A", "#9E5E9B", "#58C1BA", "#9DFFCB"), "Century Gothic", "Century Gothic", look("dk2", "#EBEBEB", "#FFFFFF", "dk2", "dk1", "dk2", "dk1", "lt2", "lt1", "lt2", "lt1"), kInvertedColorMap, std::uint8_t{11}}, "ion", "Ion", std::span<const BuiltinThemeVariant>(kFurther_ion)},
    {{std::uint8_t{9}, nullptr, slots("#0F0F0F", "#FFFFFF", "#0A242A", "#F5F2ED", "#E45730", "#27717D", "#8CA8B5", "#607381", "#A39990", "#BA3106", "#E45730", "#24717F"), "Univers Condensed", "Arial Nova Light", look("lt1", "#0F0F0F", "#0F0F0F", "dk1", "dk1", "dk1", "dk1", "lt1", "lt1", "lt1", "lt1"), kNormalColorMap, std::nullopt}, "lines", "Lines", std::span<const BuiltinThemeVariant>()},
    {{std::uint8_t{15}, nullptr, slots("#000000", "#FFFFFF", "#1F2D29", "#C5FAEB", "#A1D68B", "#5EC795", "#4DADCF", "#CDB756", "#E29C36", "#8EC0C1", "#6D9D9B", "#6D8583"), "Arial", "Arial", dark_look("dk1"), kInvertedColorMap, std::uint8_t{12}}, "madison", "Madison", std::span<const BuiltinThemeVariant>(kFurther_madison)},
    {{std::uint8_t{16}, nullptr, slots("#000000", "#FFFFFF", "#424242", "#C8C8C8", "#B80E0F", "#A6987D", "#7F9A71", "#64969F", "#9B75B2", "#80737A", "#F21213", "#B6A394"), "Impact", "Impact", look("lt1", "#B80E0F", "#000000", "accent1", "dk1", "accent1", "dk1", "lt1", "lt1", "accent1", "lt1"), kNormalColorMap, std::uint8_t{9}}, "main-event", "Main Event", std::span<const BuiltinThemeVariant>(kFurther_main_event)},
    {{std::uint8_t{17}, nullptr, slots("#000000", "#FFFFFF", "#363D46", "#EBEBEB", "#6F6F6F", "#BFBFA5", "#DCD084", "#E7BF5F", "#E9A039", "#CF7133", "#F28943", "#F1B76C"), "Century Gothic", "Century Gothic", dark_look("dk2"), kInvertedColorMap, std::uint8_t{11}}, "mesh", "Mesh", std::span<const BuiltinThemeVariant>(kFurther_mesh)},
    {{std::uint8_t{0}, &kTitle_modulo_1, slots("#000000", "#FFFFFF", "#3B4546", "#E7E6E6", "#B36041", "#6F8185", "#C78F8F", "#647961", "#B09C54", "#9AA749", "#75A073", "#BD9C5C"), "Arial", "Arial", look("lt1", "#3B4546", "#3B4546", "dk2", "dk2", "dk2", "dk2", "lt2", "lt2", "lt2", "lt2"), kNormalColorMap, std::uint8_t{1}}, "modulo", "Modulo", std::span<const BuiltinThemeVariant>()},
    {{std::uint8_t{0}, nullptr, slots("#000000", "#FFFFFF", "#44546A", "#E7E6E6", "#4472C4", "#ED7D31", "#A5A5A5", "#FFC000", "#5B9BD5", "#70AD47", "#0563C1", "#954F72"), "Calibri Light", "Calibri", light_look("lt1"), kNormalColorMap, std::uint8_t{1}}, "office-2013-2022-theme", "Office 2013 - 2022 Theme", std::span<const BuiltinThemeVariant>(kFurther_office_2013_2022_theme)},
    {{std::uint8_t{9}, nullptr, slots("#000000", "#FFFFFF", "#0E2841", "#E8E8E8", "#156082", "#E97132", "#196B24", "#0F9ED5", "#A02B93", "#4EA72E", "#467886", "#96607D"), "Aptos Display", "Aptos", light_look("lt1"), kNormalColorMap, std::uint8_t{1}}, "office-theme", "Office Theme", std::span<const BuiltinThemeVariant>(kFurther_office_theme)},
    {{std::uint8_t{9}, nullptr, slots("#131313", "#FFFFFF", "#444742", "#EDECE9", "#ED6845", "#F48A56", "#9FA295", "#5B6E74", "#6E7868", "#A1AAAA", "#F05814", "#E99401"), "Oswald SemiBold", "Univers Condensed Light", look("lt1", "#6E7868", "#444742", "accent5", "dk2", "accent5", "dk2", "accent1", "lt2", "accent1", "lt2"), kNormalColorMap, std::uint8_t{1}}, "orange-experience", "Orange experience", std::span<const BuiltinThemeVariant>()},
    {{std::uint8_t{18}, nullptr, slots("#000000", "#FFFFFF", "#212121", "#DADADA", "#83992A", "#3C9770", "#44709D", "#A23C33", "#D97828", "#DEB340", "#A8BF4D", "#B4CA80"), "Garamond", "Garamond", light_look("lt1"), kNormalColorMap, std::uint8_t{9}}, "organic", "Organic", std::span<const BuiltinThemeVariant>(kFurther_organic)},
    {{std::uint8_t{19}, &kTitle_parcel_1, slots("#000000", "#FFFFFF", "#4A5356", "#E8E3CE", "#F6A21D", "#9BAFB5", "#C96731", "#9CA383", "#87795D", "#A0988C", "#00B0F0", "#738F97"), "Gill Sans MT", "Gill Sans MT", look("lt1", "#262626", "#000000", "#262626", "dk1", "#262626", "dk1", "#262626", "lt1", "lt1", "lt1"), kNormalColorMap, std::nullopt}, "parcel", "Parcel", std::span<const BuiltinThemeVariant>(kFurther_parcel)},
    {{std::uint8_t{20}, nullptr, slots("#000000", "#FFFFFF", "#212121", "#636363", "#00C6BB", "#6FEBA0", "#B6DF5E", "#EFB251", "#EF755F", "#ED515C", "#8F8F8F", "#A5A5A5"), "Century Gothic", "Century Gothic", look("dk2", "#FEFEFE", "#FFFFFF", "dk1", "dk1", "#FEFEFE", "dk1", "#FEFEFE", "lt1", "#FEFEFE", "lt1"), kInvertedColorMap, std::uint8_t{3}}, "quotable", "Quotable", std::span<const BuiltinThemeVariant>(kFurther_quotable)},
    {{std::uint8_t{21}, &kTitle_savon_1, slots("#000000", "#FFFFFF", "#1485A4", "#E3DED1", "#1CADE4", "#2683C6", "#27CED7", "#42BA97", "#3E8853", "#62A39F", "#F49100", "#739D9B"), "Century Gothic", "Century Gothic", light_look("lt1"), kNormalColorMap, std::nullopt}, "savon", "Savon", std::span<const BuiltinThemeVariant>(kFurther_savon)},
    {{std::uint8_t{9}, nullptr, slots("#000000", "#FFFFFF", "#2C3431", "#F7F5F1", "#D0805C", "#CD972B", "#568A80", "#9FA757", "#78A080", "#93A3C5", "#CB6D48", "#568A80"), "JasmineUPC", "Raleway", look("lt2", "#2C3431", "#2C3431", "dk2", "dk2", "dk2", "dk2", "lt2", "lt2", "lt2", "lt2"), kNormalColorMap, std::uint8_t{2}}, "school-days", "School days", std::span<const BuiltinThemeVariant>()},
    {{std::uint8_t{9}, &kTitle_shoji_1, slots("#131313", "#FFFFFF", "#1D3433", "#F3F2ED", "#7C5C3E", "#B8A189", "#A1A696", "#566868", "#786F50", "#A9A375", "#B1785F", "#6C7F7F"), "Walbaum Display", "Aptos Light", look("lt1", "#1D3433", "#1D3433", "dk2", "dk2", "dk2", "dk2", "lt2", "lt2", "lt2", "lt2"), kNormalColorMap, std::uint8_t{1}}, "shoji", "Shoji", std::span<const BuiltinThemeVariant>()},
    {{std::uint8_t{22}, nullptr, slots("#000000", "#FFFFFF", "#454545", "#DADADA", "#DF2E28", "#FE801A", "#E9BF35", "#81BB42", "#32C7A9", "#4A9BDC", "#F0532B", "#F38B53"), "Century Gothic", "Century Gothic", dark_look("dk1"), kInvertedColorMap, std::uint8_t{4}}, "vapor-trail", "Vapor Trail", std::span<const BuiltinThemeVariant>(kFurther_vapor_trail)},
    {{std::uint8_t{23}, nullptr, slots("#000000", "#FFFFFF", "#766F54", "#E3EACF", "#A53010", "#DE7E18", "#9F8351", "#728653", "#92AA4C", "#6AAC91", "#FB4A18", "#FB9318"), "Century Gothic", "Century Gothic", light_look("lt2"), kNormalColorMap, std::uint8_t{10}}, "wisp", "Wisp", std::span<const BuiltinThemeVariant>(kFurther_wisp)},
    {{std::uint8_t{24}, nullptr, slots("#000000", "#FFFFFF", "#696464", "#E9E5DC", "#D34817", "#9B2D1F", "#A28E6A", "#956251", "#918485", "#855D5D", "#CC9900", "#96A9A9"), "Rockwell Condensed", "Rockwell", light_look("lt1"), kNormalColorMap, std::uint8_t{1}}, "wood-type", "Wood Type", std::span<const BuiltinThemeVariant>(kFurther_wood_type)},
}};

constexpr SlotTable kDefaultOfficePalette = slots("#000000", "#FFFFFF", "#44546A", "#E7E6E6", "#4472C4", "#ED7D31",
                                                  "#A5A5A5", "#FFC000", "#5B9BD5", "#70AD47", "#0563C1", "#954F72");

template <class Row, std::size_t N>
const Row* find_by_key(const std::array<Row, N>& rows, std::string_view key) {
  for (const Row& row : rows)
    if (row.key == key) return &row;
  return nullptr;
}

}  // namespace

std::optional<std::size_t> color_slot_index(std::string_view slot) {
  for (std::size_t i = 0; i < kColorSlots.size(); ++i)
    if (kColorSlots[i] == slot) return i;
  return std::nullopt;
}

const SlotTable& default_office_palette() { return kDefaultOfficePalette; }
std::span<const BuiltinColorScheme> builtin_color_schemes() { return kColorSchemes; }
std::span<const BuiltinFontScheme> builtin_font_schemes() { return kFontSchemes; }
std::span<const BuiltinTheme> builtin_themes() { return kThemes; }

const BuiltinColorScheme* find_builtin_color_scheme(std::string_view key) { return find_by_key(kColorSchemes, key); }
const BuiltinFontScheme* find_builtin_font_scheme(std::string_view key) { return find_by_key(kFontSchemes, key); }
const BuiltinTheme* find_builtin_theme(std::string_view key) { return find_by_key(kThemes, key); }

const BuiltinThemeVariant* builtin_theme_variant(std::string_view key, std::uint32_t variant) {
  const BuiltinTheme* theme = find_builtin_theme(key);
  if (!theme || variant == 0) return nullptr;
  if (variant == 1) return &theme->base;
  if (variant - 2 >= theme->further.size()) return nullptr;
  return &theme->further[variant - 2];
}

std::optional<std::string_view> scheme_slot_value(const SlotTable& table, std::string_view slot) {
  const auto index = color_slot_index(slot);
  if (!index) return std::nullopt;
  return table[*index];
}

}  // namespace q7::theme
