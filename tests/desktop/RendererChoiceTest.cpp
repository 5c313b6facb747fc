/*
 * Checks how the renderer is chosen, in two halves: chooseRenderer() is given hints filled in by
 * hand and must return the right kind with a fitting reason, and rendererHintsOfThisProcess() must
 * read Mesa's software switch from the environment.
 */
#include "engine/platform/desktop/RendererChoice.h"

#include <gtest/gtest.h>

namespace {

using engine::RendererKind;

// One row of hints with the expected outcome. The reason is searched for as a substring, so a row
// names only the part that tells its branch from the others.
struct Case {
    const char* setting;
    bool mesaSoftware;
    bool gpuDisplay;
    RendererKind expected;
    const char* because;  // a piece of the log line
};

TEST(RendererChoiceTest, TheSettingDecidesElseWhetherGlWouldHaveAGpu) {
    const Case cases[] = {
        {"", false, true, RendererKind::Gl, "drawing with OpenGL"},
        {"auto", false, true, RendererKind::Gl, "drawing with OpenGL"},
        {"", true, true, RendererKind::Software, "LIBGL_ALWAYS_SOFTWARE"},
        {"", false, false, RendererKind::Software, "no GPU"},
        {"auto", true, false, RendererKind::Software, "LIBGL_ALWAYS_SOFTWARE"},
        // The setting wins over every hint.
        {"gl", true, false, RendererKind::Gl, "as PEGLOOM_RENDERER asks"},
        {"software", false, true, RendererKind::Software, "as PEGLOOM_RENDERER asks"},
        // A value it does not know is said to be ignored, and the hints decide.
        {"vulkan", false, true, RendererKind::Gl, "PEGLOOM_RENDERER=vulkan is not gl, software or auto"},
        {"GL", false, false, RendererKind::Software,
         "is not gl, software or auto, so it is ignored; drawing in software"},
    };
    for (const Case& c : cases) {
        engine::RendererHints hints;
        hints.setting = c.setting;
        hints.mesaSoftware = c.mesaSoftware;
        hints.gpuDisplay = c.gpuDisplay;
        // Fresh for each row, so a reason left by an earlier one cannot satisfy the search.
        std::string why;
        EXPECT_EQ(engine::chooseRenderer(hints, why), c.expected) << c.setting << " " << c.mesaSoftware;
        EXPECT_NE(why.find(c.because), std::string::npos) << why;
    }
}

// "No" shows that case does not matter for this switch, unlike PEGLOOM_RENDERER, where "GL" is an
// unknown value. The null row means the variable is absent, which counts as off.
TEST(RendererChoiceTest, MesasSoftwareSwitchIsReadAsMesaReadsIt) {
    const struct {
        const char* value;
        bool software;
    } cases[] = {{"1", true},      {"true", true}, {"yes", true}, {"0", false},
                 {"false", false}, {"No", false},  {"f", false},  {nullptr, false}};
    for (const auto& c : cases) {
        if (c.value)
            setenv("LIBGL_ALWAYS_SOFTWARE", c.value, 1);
        else
            unsetenv("LIBGL_ALWAYS_SOFTWARE");
        setenv("PEGLOOM_RENDERER", "gl", 1);  // no display is asked
        EXPECT_EQ(engine::rendererHintsOfThisProcess().mesaSoftware, c.software)
            << (c.value ? c.value : "unset");
    }
    // The environment belongs to the process, so both variables are removed for whatever test runs
    // next.
    unsetenv("LIBGL_ALWAYS_SOFTWARE");
    unsetenv("PEGLOOM_RENDERER");
}

}  // namespace
