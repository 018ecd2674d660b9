// Search and statistics over a range: crossings, integral, extrema with
// their parabola vertex, means and deviations, the list lines and the
// messages of the result window.
#include <gtest/gtest.h>

#include <cmath>

#include "ops/search.h"
#include "ops_fixture.h"
#include "platform/cp437.h"
#include "ui/dialog.h"

namespace {

// A curve as 1-based arrays.
struct Points {
    std::vector<float> x{0.0f}, y{0.0f};
    Points(std::initializer_list<float> xs, std::initializer_list<float> ys)
    {
        x.insert(x.end(), xs);
        y.insert(y.end(), ys);
    }
    int Count() const { return static_cast<int>(x.size()) - 1; }
};

void Evaluate(int mode, const Points& p, float v = 0.0f, int first = 1, int second = 0)
{
    ResetSearchResults();
    EvaluateRange(mode, p.x.data(), p.y.data(), first, second ? second : p.Count(), v);
}

std::vector<std::pair<std::string, double>> Results()
{
    std::vector<std::pair<std::string, double>> r;
    for (int k = 1; k <= searchResults.count; ++k)
        r.emplace_back(searchResults.names[k], static_cast<double>(searchResults.values[k]));
    return r;
}

using Expected = std::vector<std::pair<std::string, double>>;

void ExpectResults(const Expected& expected)
{
    const auto got = Results();
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].first, expected[i].first);
        EXPECT_NEAR(got[i].second, expected[i].second, 1e-12) << got[i].first;
    }
    EXPECT_FALSE(searchResults.failed);
}

TEST(Search, CrossingsAreInterpolatedAndFoundFromBothSidesOfAPoint)
{
    const Points line({1, 2, 3, 4}, {10, 20, 30, 40});
    Evaluate(kSearchYOfX, line, 2.5f);
    ExpectResults({{"y1", 25}});
    Evaluate(kSearchXOfY, line, 20);
    ExpectResults({{"x1", 2}, {"x2", 2}});
    Evaluate(kSearchXOfY, line, 20, 3, 4); // only the given range
    ExpectResults({});
    // A flat interval on the value has no single crossing.
    const Points flat({0, 1, 2}, {5, 5, 6});
    Evaluate(kSearchXOfY, flat, 5);
    ExpectResults({{"x1", 1}});
    // At most 30 crossings.
    Points zigzag({}, {});
    for (int i = 0; i < 40; ++i) {
        zigzag.x.push_back(static_cast<float>(i));
        zigzag.y.push_back(i % 2 ? 1.0f : -1.0f);
    }
    Evaluate(kSearchXOfY, zigzag, 0);
    EXPECT_EQ(searchResults.count, 30);
    EXPECT_EQ(searchResults.names[30], "x30");
    EXPECT_DOUBLE_EQ(static_cast<double>(searchResults.values[30]), 29.5);
}

TEST(Search, IntegralWorksOnTheStoredValues)
{
    Evaluate(kSearchIntegral, Points({0, 1, 3}, {2, 2, 2}));
    ExpectResults({{"Int", 6}});
    Evaluate(kSearchIntegral, Points({0, 1, 3}, {2, 2, 2}), 0, 2, 2);
    ExpectResults({{"Int", 0}});
}

TEST(Search, ExtremaAreTheVerticesOfTheParabolas)
{
    Evaluate(kSearchMaxima, Points({-1, 0, 1}, {0, 1, 0}));
    ExpectResults({{"x1", 0}, {"y1", 1}});
    // An off-centre peak: y = 5 - (x - 0.3)^2 at -1, 0.5, 1.5.
    auto f = [](double x) { return 5.0 - (x - 0.3) * (x - 0.3); };
    Evaluate(kSearchMaxima, Points({-1, 0.5f, 1.5f}, {static_cast<float>(f(-1)), static_cast<float>(f(0.5)),
                                                      static_cast<float>(f(1.5))}));
    ASSERT_EQ(searchResults.count, 2);
    EXPECT_NEAR(static_cast<double>(searchResults.values[1]), 0.3, 1e-6);
    EXPECT_NEAR(static_cast<double>(searchResults.values[2]), 5.0, 1e-6);
    // Minima, not maxima; plateaus are no extremum.
    Evaluate(kSearchMinima, Points({0, 1, 2, 3, 4}, {3, 1, 3, 3, 3}));
    ExpectResults({{"x1", 1}, {"y1", 1}});
    Evaluate(kSearchMaxima, Points({0, 1, 2, 3}, {0, 2, 2, 0}));
    ExpectResults({});

    // Sixteen maxima: only the first fifteen are listed.
    Points teeth({}, {});
    for (int i = 0; i <= 32; ++i) {
        teeth.x.push_back(static_cast<float>(i));
        teeth.y.push_back(i % 2 ? 1.0f : 0.0f);
    }
    Evaluate(kSearchMaxima, teeth);
    EXPECT_EQ(searchResults.count, 30);
    EXPECT_EQ(searchResults.names[29], "x15");
    EXPECT_DOUBLE_EQ(static_cast<double>(searchResults.values[29]), 29.0);

    // Two equal X values among the three points.
    Evaluate(kSearchMaxima, Points({0, 1, 3, 3, 4}, {0, 1, 0, 2, 0}));
    EXPECT_TRUE(searchResults.failed);
    EXPECT_EQ(searchResults.message, Cp437("Singuläre Matrix!"));
    EXPECT_EQ(searchResults.count, 2); // the maximum before it stays
}

TEST(Search, MeansAndDeviations)
{
    const std::string sigma(1, '\x7f');
    Evaluate(kSearchMeans, Points({4, 5, 9}, {1, 2, 3}));
    const double sx = std::sqrt(((16 + 25 + 81) - 18.0 * 18.0 / 3) / 2);
    ExpectResults({{"ym", 2}, {sigma + "y", 1}, {"xm", 6}, {sigma + "x", sx}});
    // Constant data whose radicand rounds below 0 shows 0.
    Points constant({}, {});
    for (int i = 0; i < 10; ++i) {
        constant.x.push_back(0.1f);
        constant.y.push_back(0.1f);
    }
    Evaluate(kSearchMeans, constant);
    ASSERT_EQ(searchResults.count, 4);
    for (int k : {2, 4}) {
        EXPECT_FALSE(std::isnan(static_cast<double>(searchResults.values[k])));
        EXPECT_NEAR(static_cast<double>(searchResults.values[k]), 0.0, 1e-9);
    }
    // One point: nothing.
    Evaluate(kSearchMeans, Points({1, 2}, {3, 4}), 0, 2, 2);
    ExpectResults({});
}

TEST(Search, ResultLinesHaveThreeCharacterNames)
{
    Evaluate(kSearchMeans, Points({4, 5, 9}, {1, 2, 3}));
    const std::vector<std::string> lines = SearchResultLines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "   Parameter:");
    EXPECT_EQ(lines[1], "ym  = " + FormatReal(2.0f, 11));
    EXPECT_EQ(lines[2].substr(0, 6), "\x7fy  = ");
    for (const std::string& l : lines)
        EXPECT_LE(l.size(), 30u);
}

class SearchWindow : public OpsCommandTest {};

TEST_F(SearchWindow, MessagesAndTheListWindow)
{
    // Right after start.
    ResetSearchResults();
    LoadInputScript("key Enter\n");
    ShowSearchResults();
    EXPECT_NE(NewTrace().find("message Es liegen keine Werte vor"), std::string::npos);

    // A failure is named even before any result was found.
    const Points twin({0, 0, 1}, {0, 1, 0});
    Evaluate(kSearchMaxima, twin);
    LoadInputScript("key Enter\n");
    ShowSearchResults();
    EXPECT_NE(NewTrace().find(ToUtf8(Cp437("message Singuläre Matrix!"))), std::string::npos);

    // The "Suche X(Y)" command over a picked range, then "Werte anzeigen".
    MakeCurve({1, 2, 3, 4}, {10, 20, 30, 40});
    AutoscaleX();
    AutoscaleY();
    UpdateAxes();
    config.searchValue = 2.5f;
    LoadInputScript("key Y\nkey Enter\nkey End\nkey Enter\nkey Esc\n");
    SearchCommand();
    ExpectResults({{"y1", 25}});
    const std::vector<uint8_t> before(FrameBuffer(), FrameBuffer() + 640 * 480);
    LoadInputScript("key z\nkey Esc\n");
    SearchCommand();
    EXPECT_TRUE(std::equal(before.begin(), before.end(), FrameBuffer()));
    // A cancelled pick keeps the previous list.
    LoadInputScript("key i\nkey Esc\nkey Esc\n");
    SearchCommand();
    ExpectResults({{"y1", 25}});
}

} // namespace
