// The main loop's dispatch and menus, the info lines and the title box on
// the headless screen.
#include <gtest/gtest.h>

#include "core/infoscreen.h"
#include "core/mainloop.h"
#include "core/startup.h"
#include "platform/cp437.h"

TEST(InfoScreen, LinesOnThisPlatform)
{
    ResetStartupState();
    startup.overlayStatus = -5;
    const std::vector<std::string> lines = InfoLines();
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(ToUtf8(lines[0]), "Prozessor: ≥80386");
    EXPECT_EQ(ToUtf8(lines[1]), "Coprozessor: ≥80387");
    EXPECT_NE(ToUtf8(lines[2]).find(" kB für Daten!"), std::string::npos);
    EXPECT_GT(std::stol(lines[2]), 0);
    EXPECT_EQ(lines[4], "EMS-Treiber nicht installiert");
    EXPECT_EQ(lines[5], "Interner Datentyp: Single");
    for (const std::string& line : lines)
        EXPECT_LE(line.size(), 40u);
}

TEST(InfoScreen, OverlayTexts)
{
    EXPECT_EQ(OverlayStatusText(0), "EMS-Speicher wird genutzt");
    EXPECT_EQ(ToUtf8(OverlayStatusText(-3)), "Kein Platz fuer größeren Overlay-Puffer");
    EXPECT_EQ(OverlayStatusText(-6), "Kein Platz im EMS-Speicher");
    EXPECT_EQ(OverlayStatusText(-7), "EMS-Speicher wird nicht genutzt");
}

TEST(TitleScreen, BoxIs425PixelsWideOn640x480)
{
    int x0, y0, left, top, right, bottom;
    TitleBox(319, 170, 639, 479, x0, y0, left, top, right, bottom);
    EXPECT_EQ(x0, 160);
    EXPECT_EQ(y0, 154);
    EXPECT_EQ(right - left, 425);
    EXPECT_EQ(left, 160 - 53);
    EXPECT_EQ(top, 154 - 39);
    // A picture larger than the screen is clamped into it.
    TitleBox(700, 500, 639, 479, x0, y0, left, top, right, bottom);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(top, 0);
    EXPECT_EQ(right, 639);
    EXPECT_EQ(bottom, 479);
}

TEST(MainLoop, KeyMapping)
{
    EXPECT_EQ(MainLoopKey('b'), 'B');
    EXPECT_EQ(MainLoopKey('g'), 'G');
    for (KeyCode k : {'l', 'm', 'x', 'y', 'X', '!', '?'})
        EXPECT_EQ(MainLoopKey(k), k);
    EXPECT_EQ(MainLoopKey(132), 142);   // ä -> Ä
    EXPECT_EQ(MainLoopKey(Key::F3), Key::F3);
}

TEST(MainLoop, MenuTables)
{
    for (const DialogItem& item : mainMenuItems)
        EXPECT_EQ(item.label.size(), 33u) << item.label;
    for (int i = 0; i < kMainMenuCount; ++i) {
        EXPECT_EQ(mainMenuItems[i].help, i + 2);
        EXPECT_EQ(mainMenuItems[i].hotkey, i < 5 ? 0 : 1);
    }
    EXPECT_EQ(ToUtf8(mainMenuItems[3].label), "Alles löschen               (F-9)");
    const char* quit[] = {"Quit", "Dos-Shell", "Einstellung speichern", "Farben ändern..."};
    for (int i = 0; i < kQuitItemCount; ++i) {
        EXPECT_EQ(ToUtf8(quitItems[i].label), quit[i]);
        EXPECT_EQ(quitItems[i].help, 40 + i);
        EXPECT_EQ(quitItems[i].hotkey, 1);
    }
    EXPECT_EQ(quitItems[1].kind, ItemKind::ProcClose);
    EXPECT_EQ(quitItems[2].kind, ItemKind::ProcReopen);
}
