// The picture-making controls of a page and its progress bars: a slide show's pick, pictures made opaque
// (flattened onto their colour, or kept clear of the key grey) and capped by their box, and the bar that
// the theme and the UI configuration choose.
#include <gtest/gtest.h>

#include <deque>
#include <set>

#include "controls/ProgressBars.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/wizard/WizardFixture.h"
#include "wizard/SlideShow.h"

namespace {

TEST(SlideShowPick, TheLastPickIsNotShownAgainWhenThereIsAChoice) {
    struct Case {
        int32_t last;
        int32_t count;
        std::deque<uint32_t> draws;
        int32_t pick;
        int32_t remembered;
    };
    for (const Case& c : {
             Case{-1, 3, {4}, 1, 1},        // the first pick of the process is remembered
             Case{1, 3, {7, 7, 5}, 2, 2},   // drawn again until it differs, then remembered
             Case{1, 3, {3}, 0, 1},         // a different first draw is shown but not remembered
             Case{0, 1, {9}, 0, 0},         // one picture: always the same
             Case{-1, 5, {5}, 0, 0},
         }) {
        SlideShowPicks picks{c.last};
        std::deque<uint32_t> draws = c.draws;
        const int32_t pick = pickSlide(picks, c.count, [&] {
            const uint32_t value = draws.front();
            draws.pop_front();
            return value;
        });
        EXPECT_EQ(pick, c.pick) << c.count << " after " << c.last;
        EXPECT_EQ(picks.last, c.remembered) << c.count << " after " << c.last;
        EXPECT_TRUE(draws.empty());
    }
}

TEST(SlideShowPick, AliasesNameAPictureBelowTheCount) {
    std::set<std::string> seen;
    for (int i = 0; i < 60; ++i)
        seen.insert(slideShowAlias("Slide", "3"));
    EXPECT_EQ(seen, (std::set<std::string>{"Slide0", "Slide1", "Slide2"}));
    EXPECT_EQ(slideShowAlias("Slide", "1"), "Slide0");
    EXPECT_EQ(slideShowAlias("Slide", "0"), "");
    EXPECT_EQ(slideShowAlias("Slide", "x"), "");
    EXPECT_EQ(slideShowAlias("Slide", nullptr), "");
}

class DialogControls : public WizardFixture {
protected:
    // The picture a control of the first page made, as an image.
    wxImage pictureOf(const char* name) {
        PageControl* found = control(name);
        EXPECT_NE(found, nullptr) << name;
        return found && found->picture.IsOk() ? found->picture.ConvertToImage() : wxImage();
    }
};

TEST_F(DialogControls, ASlideShowShowsOneOfItsPicturesInItsBox) {
    const guitest::Rgb colours[] = {{200, 0, 0}, {0, 200, 0}, {0, 0, 200}};
    std::vector<Pack::PackEntry> slides;
    for (int i = 0; i < 3; ++i)
        slides.push_back(SampleFiles::entry("Slide" + std::to_string(i),
                                            solidPng(120, 60, colours[i].red, colours[i].green, colours[i].blue)));
    startWizard(describeWizard(R"(
    <Copying>
      <SlideShow Name="Slide" x="30" y="30" w="240" h="120">3</SlideShow>
      <SlideShow Name="None" x="30" y="200" w="240" h="120">0</SlideShow>
      <Button x="560" y="470" Name="Next">Next</Button>
    </Copying>)"),
                std::move(slides));
    const wxImage picture = pictureOf("Slide");
    ASSERT_TRUE(picture.IsOk());
    EXPECT_EQ(picture.GetSize(), wxSize(120, 60));
    const guitest::Rgb shown = guitest::pixel(picture, 60, 30);
    EXPECT_TRUE(shown == colours[0] || shown == colours[1] || shown == colours[2]);
    EXPECT_FALSE(control("None")->picture.IsOk());
    // The page shows it in a window of its own, centred in nothing: at the box's corner.
    ASSERT_NE(control("Slide")->window, nullptr);
    EXPECT_EQ(control("Slide")->window->GetPosition(), wxPoint(30, 30));
    guitest::addToSheet("SlideShow", "one of three (screen)", guitest::capture(*control("Slide")->window));
}

TEST_F(DialogControls, PicturesAreMadeOpaqueAndCappedByTheirBox) {
    startWizard(describeWizard(R"(
    <Pictures>
      <Image Name="Grey" x="30" y="30" w="100" h="100">grey</Image>
      <Image Name="Clear" x="30" y="150" w="100" h="100" BkgColour="102030">clear</Image>
      <Image Name="Half" x="30" y="270" w="100" h="100">half</Image>
      <Image Name="Wide" x="200" y="30" w="40" h="40">wide</Image>
      <Image Name="ToTheEdge" x="700" y="150" w="-10" h="200">wide</Image>
      <Image Name="Missing" x="200" y="270" w="40" h="40">nothing</Image>
      <Button x="560" y="470" Name="Next">Next</Button>
    </Pictures>)"),
                {SampleFiles::entry("grey", solidPng(20, 20, 240, 240, 240)),
                 SampleFiles::entry("clear", solidPng(20, 20, 255, 255, 255, 0)),
                 SampleFiles::entry("half", solidPng(20, 20, 0, 0, 0, 128)),
                 SampleFiles::entry("wide", solidPng(100, 50, 9, 9, 9))});
    // An opaque picture never has the key grey; one with alpha lies on its colour, white without one.
    EXPECT_EQ(guitest::pixel(pictureOf("Grey"), 10, 10), (guitest::Rgb{241, 241, 241}));
    EXPECT_EQ(guitest::pixel(pictureOf("Clear"), 10, 10), (guitest::Rgb{0x10, 0x20, 0x30}));
    // 255 x (1 - 128 / 255) in single precision lies just under 127 and is truncated.
    EXPECT_EQ(guitest::pixel(pictureOf("Half"), 10, 10), (guitest::Rgb{126, 126, 126}));
    EXPECT_FALSE(pictureOf("Clear").HasAlpha());
    // Each side of a picture larger than its box is capped by the box; a box ending inside the page's
    // edge counts from there (760 + 1 - 10 - 700 = 51 pixels).
    EXPECT_EQ(pictureOf("Wide").GetSize(), wxSize(40, 40));
    EXPECT_EQ(control("ToTheEdge")->width, 51);
    EXPECT_EQ(pictureOf("ToTheEdge").GetSize(), wxSize(51, 50));
    EXPECT_FALSE(control("Missing")->picture.IsOk());
}

TEST_F(DialogControls, TheThemeAndTheConfigurationChooseTheProgressBar) {
    const std::string page = R"(
    <Copying>
      <Progress Name="Overall" x="30" y="30" w="600" h="20" BkgColour="FFFFFF" FgColour="00A000"/>
      <Progress Name="overall" x="30" y="80" w="600" h="20"/>
      <Button x="560" y="470" Name="Next">Next</Button>
    </Copying>)";
    const std::string theme = "<ColourTheme><DialogBackground>E0E0E0</DialogBackground></ColourTheme>";
    const std::string special = "<UIConfiguration><ProgressBarVersion>1</ProgressBarVersion></UIConfiguration>";
    struct Case {
        std::string extra;
        const char* kind;
    };
    for (const Case& c : {Case{"", "native"}, Case{theme, "drawn"}, Case{theme + special, "flat"}, Case{special, "native"}}) {
        startWizard(describeWizard(page, c.extra));
        wxWindow* bar = control("Overall")->window;
        const std::string kind = dynamic_cast<wxSpecialProgressBar*>(bar)   ? "flat"
                                 : dynamic_cast<wxCustomProgressBar*>(bar) ? "drawn"
                                 : dynamic_cast<NativeWxProgressBar*>(bar) ? "native"
                                                                           : "?";
        EXPECT_EQ(kind, c.kind) << c.extra;
        // Only the control named exactly "Overall" carries the installation's progress.
        EXPECT_EQ(dynamic_cast<wxWindow*>(gui->frame->overallProgressBar), bar) << c.extra;
        EXPECT_EQ(gui->overallProgress, gui->frame->overallProgressBar);
        if (kind == "flat") {
            gui->overallProgress->SetValue(50);
            guitest::addToSheet("wxSpecialProgressBar", "on a page, 50 % (screen)", guitest::capture(*bar));
        }
        stopWizard();
    }
}

} // namespace
