// PNG and JPEG on Windows through the Windows Imaging Component: the system's own decoders,
// kept up to date with it, so the program still needs nothing beside Windows' own files.
#include <wincodec.h>
#include <windows.h>

#include <cstdio>

#include "untrusted_pictures/claimed_size.h"
#include "untrusted_pictures/formats.h"

namespace kel::untrusted_pictures {

namespace {

// Holds one reference to a COM object.
template <typename Interface>
class Held {
 public:
  // Empty until Out hands the pointer's address to a COM call that fills it.
  Held() = default;
  ~Held() {
    if (object_ != nullptr) object_->Release();
  }
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  Interface** Out() { return &object_; }
  Interface* operator->() const { return object_; }
  Interface* get() const { return object_; }

 private:
  Interface* object_ = nullptr;
};

// COM on this thread for as long as a picture decodes.
class ComApartment {
 public:
  ComApartment() : started_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
  ~ComApartment() {
    // A call that found COM already started still succeeds and needs its own CoUninitialize; a
    // failed start is never balanced.
    if (SUCCEEDED(started_)) CoUninitialize();
  }
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;

 private:
  HRESULT started_;
};

// The code appears as eight hex digits, e.g. "does not decode: error 0x" then the digits.
std::string Failure(HRESULT result) {
  char code[32];
  std::snprintf(code, sizeof code, "error 0x%08lX", static_cast<unsigned long>(result));
  return Undecodable(code);
}

Decoded ReadWithWic(std::span<const unsigned char> encoded, const Limits& limits,
                    const GUID& container, const std::optional<ClaimedSize>& claimed) {
  // InitializeFromMemory takes a DWORD length, so larger input cannot be passed whole.
  if (encoded.size() > MAXDWORD) return Undecodable("the file is too large");
  // A size found in the header is refused before any system decoder sees the bytes; without one,
  // only the check after GetSize applies.
  if (claimed) {
    if (auto refusal = SizeRefusal(claimed->width, claimed->height, limits)) return *refusal;
  }
  // Declared before every Held, so those release their objects before COM is uninitialised.
  const ComApartment com;
  Held<IWICImagingFactory> factory;
  HRESULT result =
      CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                       IID_IWICImagingFactory, reinterpret_cast<void**>(factory.Out()));
  Held<IWICStream> stream;
  if (SUCCEEDED(result)) result = factory->CreateStream(stream.Out());
  // The stream only reads the bytes, though its declaration does not promise so.
  if (SUCCEEDED(result)) {
    result = stream->InitializeFromMemory(const_cast<BYTE*>(encoded.data()),
                                          static_cast<DWORD>(encoded.size()));
  }
  Held<IWICBitmapDecoder> decoder;
  if (SUCCEEDED(result)) {
    result = factory->CreateDecoderFromStream(stream.get(), nullptr, WICDecodeMetadataCacheOnDemand,
                                              decoder.Out());
  }
  GUID found{};
  if (SUCCEEDED(result)) result = decoder->GetContainerFormat(&found);
  if (FAILED(result)) return Failure(result);
  // The system picks its decoder from the bytes, so it must agree with the format the signature
  // chose.
  if (found != container) return Undecodable("the system took it for another format");

  Held<IWICBitmapFrameDecode> frame;
  // Only the first frame is read.
  result = decoder->GetFrame(0, frame.Out());
  UINT width = 0;
  UINT height = 0;
  if (SUCCEEDED(result)) result = frame->GetSize(&width, &height);
  if (FAILED(result)) return Failure(result);
  if (auto refusal = SizeRefusal(width, height, limits)) return *refusal;

  Held<IWICFormatConverter> converter;
  result = factory->CreateFormatConverter(converter.Out());
  if (SUCCEEDED(result)) {
    result =
        converter->Initialize(frame.get(), GUID_WICPixelFormat32bppBGR, WICBitmapDitherTypeNone,
                              nullptr, 0.0, WICBitmapPaletteTypeCustom);
  }
  // The int casts hold because SizeRefusal kept both sides within limits.side.
  Picture picture{static_cast<int>(width), static_cast<int>(height), {}};
  picture.pixels.resize(std::size_t(width) * height);
  // Blue, green, red and padding in memory: one 0x..RRGGBB word.
  if (SUCCEEDED(result)) {
    // A row is width * 4 bytes; for 300x200 the stride is 1200 and the buffer 240000.
    result = converter->CopyPixels(nullptr, width * 4, static_cast<UINT>(picture.pixels.size() * 4),
                                   reinterpret_cast<BYTE*>(picture.pixels.data()));
  }
  if (FAILED(result)) return Failure(result);
  // The converter's fourth byte is padding, cleared to match the 0x00RRGGBB form.
  KeepColourOnly(picture.pixels);
  return picture;
}

}  // namespace

Decoded ReadPng(std::span<const unsigned char> encoded, const Limits& limits) {
  return ReadWithWic(encoded, limits, GUID_ContainerFormatPng, ClaimedPngSize(encoded));
}

Decoded ReadJpeg(std::span<const unsigned char> encoded, const Limits& limits) {
  return ReadWithWic(encoded, limits, GUID_ContainerFormatJpeg, ClaimedJpegSize(encoded));
}

}  // namespace kel::untrusted_pictures
