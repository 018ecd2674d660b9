// The row form of the menu tables is constant data: a table over fields of
// the configuration is built at compile time, and the program's own tables
// keep their labels, hotkeys, bindings and tags as the program shows them.
#include <gtest/gtest.h>

#include "core/runcommand.h"
#include "model/config.h"
#include "ops/arithmetic.h"
#include "ops/search.h"
#include "ops/transform.h"
#include "ui/menu.h"

namespace {

constexpr std::array<Row<int>, 4> kRows{{
    {"\\input{}-File:", 1, 112, &config.texInputFile},
    {"Breite (mm):", 1, 99, &config.psWidth, Then::Close, nullptr, 7},
    {"Breite (mm):", 1, 108, &config.texWidth},
    {"Font:", 1, 110, &config.texFont},
}};

static_assert(kRows[0].label == "\\input{}-File:");
static_assert(kRows[0].hotkey == 1 && kRows[0].help == 112);
static_assert(std::get<bool*>(kRows[0].value) == &config.texInputFile);
static_assert(std::get<int16_t*>(kRows[1].value) == &config.psWidth);
static_assert(kRows[1].tag == 7);
static_assert(std::get<float*>(kRows[2].value) == &config.texWidth);
static_assert(std::get<String79*>(kRows[3].value) == &config.texFont);

// A choice binding carries its list and column.
constexpr Row<> kFileTypeRow{"Datei-Typ:", 7, 76, FileTypeOf(&config.fileType)};
static_assert(std::get<ChoiceOf8>(kFileTypeRow.value).value == &config.fileType);
static_assert(std::get<ChoiceOf8>(kFileTypeRow.value).list[11] == "Kurvo-Grafik");
static_assert(std::get<ChoiceOf8>(kFileTypeRow.value).width == 11);
static_assert(StrokeFontOf(&config.psFont).offset == 1 && ColourOf(&config.colours[0]).offset == 0);

// The program's tables.
static_assert(kSearchRows[2].label == "Finde");
static_assert(std::get<float*>(kSearchRows[2].value) == &config.searchValue);
static_assert(kSearchRows[7].tag.kind == SearchChoice::Kind::Show);
static_assert(kSearchRows[4].tag.mode == kSearchMaxima);
static_assert(kTransformRows[4].tag.kind == TransformKind::Divide && kTransformRows[4].tag.onX);
static_assert(kTransformRows[12].tag.kind == TransformKind::Sort);
static_assert(kSetValueRows[3].tag == ValueTarget::XError);
static_assert(!kNewCurveRows[0].tag.has_value());
static_assert(std::get<int16_t*>(kNewCurveRows[11].value) == &config.filterHalfWidth);
static_assert(*kNewCurveRows[9].tag == CurveOperation::Filter);
static_assert(kRunRows[0].tag && !kRunRows[1].tag);
static_assert(std::get<String79*>(kRunRows[2].value) == &config.programName);
// "Programmname:" has its hotkey on the 'n' of "name".
static_assert(kRunRows[2].label[kRunRows[2].hotkey - 1] == 'n');

TEST(RowsCompile, TablesAreConstantData)
{
    // The checks above ran when this file compiled; the tables are also
    // usable at run time.
    EXPECT_EQ(kRows.size(), 4u);
    EXPECT_EQ(std::get<float*>(kRows[2].value), &config.texWidth);
}

} // namespace
