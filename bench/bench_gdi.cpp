// Measuring and drawing floater captions: DrawTextA with the caption
// flags, as laying out a caption does after every move and every change of
// font, at the icon's width and at a folder cell's.
#include <windows.h>

#include <benchmark/benchmark.h>

namespace {

constexpr UINT kCaptionFlags = DT_CALCRECT | DT_WORDBREAK | DT_CENTER | DT_NOPREFIX;

class CaptionDc {
public:
    CaptionDc()
    {
        m_dc = CreateCompatibleDC(nullptr);
        m_bitmap = CreateBitmap(80, 64, 1, 32, nullptr);
        m_old_bitmap = SelectObject(m_dc, m_bitmap);
        m_font = CreateFontA(13, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 50, "Helv");
        m_old_font = SelectObject(m_dc, m_font);
        SetBkMode(m_dc, TRANSPARENT);
    }
    ~CaptionDc()
    {
        SelectObject(m_dc, m_old_font);
        SelectObject(m_dc, m_old_bitmap);
        DeleteObject(m_font);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    HDC dc() const { return m_dc; }

private:
    HDC m_dc;
    HBITMAP m_bitmap;
    HFONT m_font;
    HGDIOBJ m_old_bitmap, m_old_font;
};

void measure(benchmark::State& state, const char* title)
{
    CaptionDc caption;
    int width = int(state.range(0));
    for (auto _ : state) {
        RECT rect{0, 0, width, 0};
        int height = DrawTextA(caption.dc(), title, -1, &rect, kCaptionFlags);
        benchmark::DoNotOptimize(height);
        if (height <= 0)
            state.SkipWithError("nothing was measured");
    }
}

void MeasureCaption(benchmark::State& state) { measure(state, "Text Editor"); }
BENCHMARK(MeasureCaption)->Arg(36)->Arg(74)->Unit(benchmark::kMicrosecond);

// A title outside ASCII takes the laid-out path instead of the advance table.
void MeasureCaptionAccented(benchmark::State& state) { measure(state, "R\xC3\xA9sum\xC3\xA9 \xC3\x89" "diteur"); }
BENCHMARK(MeasureCaptionAccented)->Arg(36)->Arg(74)->Unit(benchmark::kMicrosecond);

void DrawCaption(benchmark::State& state)
{
    CaptionDc caption;
    for (auto _ : state) {
        RECT rect{0, 0, 36, 64};
        int height = DrawTextA(caption.dc(), "Text Editor", -1, &rect, DT_WORDBREAK | DT_CENTER | DT_NOPREFIX);
        benchmark::DoNotOptimize(height);
    }
}
BENCHMARK(DrawCaption)->Unit(benchmark::kMicrosecond);

} // namespace
