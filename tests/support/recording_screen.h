/*
 * Stands in for a real screen in draw tests. DrawImage and FillRect append to the public images
 * and fills lists, Clear empties both, and every other call does nothing.
 */
#pragma once
// A Screen that only records what is drawn on it, for checking draw order,
// options and fills without rendering.
#include <string>
#include <vector>

#include "platform/graphics.h"

namespace testsupport {

class RecordingScreen : public platform::Screen {
 public:
  struct ImageCall {
    const platform::ImageData* image;  // identifies the picture drawn
    platform::Rect src;
    platform::DrawOptions opts;
  };
  struct FillCall {
    double x, y, w, h;
    platform::Color color;
  };

  RecordingScreen(int w = 1920, int h = 1080) : w_(w), h_(h) {}
  int Width() const override { return w_; }
  int Height() const override { return h_; }
  void Clear(platform::Color) override {
    images.clear();
    fills.clear();
  }
  void DrawImage(const platform::Image& img, const platform::DrawOptions& opts) override {
    // Stores the raw data pointer rather than the image, so the record holds no ownership and the
    // pointer serves only for comparison.
    images.push_back({img.Data().get(), img.Bounds(), opts});
  }
  void FillRect(double x, double y, double w, double h, platform::Color c) override {
    fills.push_back({x, y, w, h, c});
  }
  void StrokeRect(double, double, double, double, double, platform::Color) override {}
  void DebugPrint(const std::string&, int, int) override {}
  // Reads always return 0, and SavePNG reports success without writing anything.
  std::uint32_t ReadPixel(int, int) override { return 0; }
  util::Status SavePNG(const std::string&) override { return {}; }

  std::vector<ImageCall> images;
  std::vector<FillCall> fills;

 private:
  int w_, h_;
};

}  // namespace testsupport
