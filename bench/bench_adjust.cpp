// Colour adjustments beside their closest OpenCV operations.
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <vector>

#include "adjust/brightness.h"
#include "adjust/grayscale.h"
#include "adjust/hue.h"
#include "adjust/level_tables.h"
#include "bench/compare.h"

namespace {

// A frame of varied colours, alpha 0 on half the pixels.
cv::Mat MakeFrame(int w, int h) {
    cv::Mat m(h, w, CV_8UC4);
    cv::randu(m, cv::Scalar::all(0), cv::Scalar::all(256));
    uint8_t* p = m.data;
    for (size_t i = 0; i < m.total(); ++i)
        if (i % 2) p[4 * i + 3] = 0;
    return m;
}

struct Tables {
    lvx::LevelTable one, red, green, blue;
    cv::Mat cvOne, cvThree;
    Tables() : cvOne(1, 256, CV_8UC4), cvThree(1, 256, CV_8UC4) {
        lvx::BuildContrastTable(1, 30, &one);
        lvx::BuildTemperatureTables(1, 60, &red, &green, &blue);
        for (int v = 0; v < 256; ++v) {
            cvOne.at<cv::Vec4b>(0, v) = cv::Vec4b(one[v], one[v], one[v], uint8_t(v));
            cvThree.at<cv::Vec4b>(0, v) = cv::Vec4b(blue[v], green[v], red[v], uint8_t(v));
        }
    }
};

// Prepared calls keep their frames (cv::Mat shares its pixels when copied).
bench::Call LevelTable(int w, int h, bool mask) {
    static const Tables t;
    cv::Mat f = MakeFrame(w, h);
    return [f, w, h, mask] {
        lvx::ApplyTablesToPixels(f.data, w * h, t.one.data(), t.one.data(), t.one.data(), mask);
        benchmark::ClobberMemory();
    };
}

bench::Call ChannelTables(int w, int h, bool mask) {
    static const Tables t;
    cv::Mat f = MakeFrame(w, h);
    return [f, w, h, mask] {
        lvx::ApplyTablesToPixels(f.data, w * h, t.red.data(), t.green.data(), t.blue.data(), mask);
        benchmark::ClobberMemory();
    };
}

bench::Call CvLut(int w, int h, bool three) {
    static const Tables t;
    cv::Mat f = MakeFrame(w, h), out(h, w, CV_8UC4);
    return [f, out, three]() mutable {
        cv::LUT(f, three ? t.cvThree : t.cvOne, out);
        benchmark::ClobberMemory();
    };
}

bench::Call Brightness(int w, int h) {
    cv::Mat f = MakeFrame(w, h);
    return [f, w, h, level = 40]() mutable {
        lvx::ApplyBrightness(f.data, w, h, 1.0, level, level, level);
        level = -level;  // alternate so the frame does not saturate
        benchmark::ClobberMemory();
    };
}

bench::Call CvAdd(int w, int h) {
    cv::Mat f = MakeFrame(w, h);
    return [f]() mutable {
        cv::add(f, cv::Scalar(40, 40, 40, 0), f);
        benchmark::ClobberMemory();
    };
}

bench::Call CvNot(int w, int h) {
    cv::Mat f = MakeFrame(w, h);
    return [f]() mutable {
        cv::bitwise_not(f, f);
        benchmark::ClobberMemory();
    };
}

bench::Call Grayscale(int w, int h) {
    cv::Mat f = MakeFrame(w, h);
    return [f, w, h] {
        lvx::Grayscale(f.data, w, h, 0.5, false);
        benchmark::ClobberMemory();
    };
}

// The grey of the frame, then its blend with a four-channel grey image that
// is made once outside the timed call.
bench::Call CvGrayBlend(int w, int h) {
    cv::Mat f = MakeFrame(w, h), grey, grey4;
    cv::cvtColor(f, grey, cv::COLOR_BGRA2GRAY);
    cv::cvtColor(grey, grey4, cv::COLOR_GRAY2BGRA);
    return [f, grey, grey4]() mutable {
        cv::cvtColor(f, grey, cv::COLOR_BGRA2GRAY);
        cv::addWeighted(f, 0.5, grey4, 0.5, 0, f);
        benchmark::ClobberMemory();
    };
}

bench::Call Hue(int w, int h) {
    cv::Mat f = MakeFrame(w, h);
    return [f, w, h] {
        lvx::TurnHue(f.data, w * h, 0.8, 77, false);
        benchmark::ClobberMemory();
    };
}

bench::Call Saturation(int w, int h) {
    cv::Mat f = MakeFrame(w, h);
    return [f, w, h] {
        lvx::Saturate(f.data, w, h, 1.0, 30);
        benchmark::ClobberMemory();
    };
}

bench::Call CvHlsRoundTrip(int w, int h) {
    cv::Mat f = MakeFrame(w, h), hls;
    return [f, hls]() mutable {
        cv::cvtColor(f, hls, cv::COLOR_BGR2HLS);
        cv::cvtColor(hls, f, cv::COLOR_HLS2BGR, 4);
        benchmark::ClobberMemory();
    };
}

const bench::Registration registration([] {
    auto with = [](bench::Call (*f)(int, int, bool), bool flag) {
        return bench::Prepare([f, flag](int w, int h) { return f(w, h, flag); });
    };
    bench::compare("ApplyLevelTable", 0.5, with(LevelTable, false), with(CvLut, false));
    bench::compare("ApplyChannelTables", 0.5, with(ChannelTables, false), with(CvLut, true));
    bench::compare("ApplyLevelTable.mask_vs_nomask", 1.5, with(LevelTable, true), with(LevelTable, false));
    bench::compare("ApplyChannelTables.mask_vs_nomask", 1.5, with(ChannelTables, true),
                   with(ChannelTables, false));
    bench::compare("AdjustBrightness", 0.8, Brightness, CvAdd);
    bench::compare("AdjustBrightness.vs_bitwise_not", 2.0, Brightness, CvNot);
    bench::compare("AdjustGrayscale", 0.8, Grayscale, CvGrayBlend);
    bench::compare("AdjustSaturation", 1.0, Saturation, CvHlsRoundTrip);
    bench::single("AdjustHue", bench::Prepare(Hue));
});

}  // namespace
