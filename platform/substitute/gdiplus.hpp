// The GDI+ flat API the viewport snapshot uses: bitmaps made from GDI
// bitmaps, cropping, the list of image encoders and writing a JPEG file.
// Not part of win32_substitute.hpp: platform/gdiplus.hpp includes it.
//
// GDI+ works only between GdiplusStartup and the matching GdiplusShutdown
// (startups are counted); otherwise every function answers
// GdiplusNotInitialized. The JPEG encoder writes baseline JFIF files at GDI+'s
// default quality; the other encoders are listed but write nothing.
#pragma once

#include "bitmap.hpp"
#include "types.hpp"

typedef enum GpStatus {
    Ok = 0,
    GenericError = 1,
    InvalidParameter = 2,
    OutOfMemory = 3,
    ObjectBusy = 4,
    InsufficientBuffer = 5,
    NotImplemented = 6,
    Win32Error = 7,
    WrongState = 8,
    Aborted = 9,
    FileNotFound = 10,
    ValueOverflow = 11,
    AccessDenied = 12,
    UnknownImageFormat = 13,
    FontFamilyNotFound = 14,
    FontStyleNotFound = 15,
    NotTrueTypeFont = 16,
    UnsupportedGdiplusVersion = 17,
    GdiplusNotInitialized = 18,
    PropertyNotFound = 19,
    PropertyNotSupported = 20,
    ProfileNotFound = 21,
} GpStatus;

typedef INT PixelFormat;
#define PixelFormat24bppRGB 0x00021808
#define PixelFormat32bppRGB 0x00022009
#define PixelFormat32bppARGB 0x0026200A

#ifndef KV_GUID_DEFINED
#define KV_GUID_DEFINED
typedef struct _GUID {
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];
} GUID;
typedef GUID CLSID;
#endif

// Images; a bitmap is an image.
struct GpImage {
    int unused;
};
struct GpBitmap : GpImage {};

struct EncoderParameters;

typedef struct ImageCodecInfo {
    CLSID Clsid;
    GUID FormatID;
    const WCHAR* CodecName;
    const WCHAR* DllName;
    const WCHAR* FormatDescription;
    const WCHAR* FilenameExtension;
    const WCHAR* MimeType;
    DWORD Flags;
    DWORD Version;
    DWORD SigCount;
    DWORD SigSize;
    const BYTE* SigPattern;
    const BYTE* SigMask;
} ImageCodecInfo;
static_assert(sizeof(ImageCodecInfo) == 104 && offsetof(ImageCodecInfo, MimeType) == 64 &&
                  offsetof(ImageCodecInfo, Flags) == 72 && offsetof(ImageCodecInfo, SigPattern) == 88,
              "ImageCodecInfo");

typedef struct GdiplusStartupInput {
    UINT GdiplusVersion;
    void* DebugEventCallback;
    BOOL SuppressBackgroundThread;
    BOOL SuppressExternalCodecs;
} GdiplusStartupInput;
static_assert(sizeof(GdiplusStartupInput) == 24, "GdiplusStartupInput");
struct GdiplusStartupOutput;

extern "C" {

// Version 1 only (UnsupportedGdiplusVersion otherwise); token receives what
// GdiplusShutdown takes.
GpStatus GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output);
void GdiplusShutdown(ULONG_PTR token);

// A bitmap with a copy of the GDI bitmap's pixels (the palette is ignored).
GpStatus GdipCreateBitmapFromHBITMAP(HBITMAP bitmap, HPALETTE palette, GpBitmap** out);
GpStatus GdipGetImageWidth(GpImage* image, UINT* width);
GpStatus GdipGetImageHeight(GpImage* image, UINT* height);
// A new bitmap of the rectangle, which must lie within the source and not
// be empty (InvalidParameter otherwise); format 0 keeps the source's.
GpStatus GdipCloneBitmapAreaI(INT x, INT y, INT width, INT height, PixelFormat format, GpBitmap* source,
                              GpBitmap** out);
GpStatus GdipDisposeImage(GpImage* image);

// The encoders: their count and the bytes of the list with its strings.
GpStatus GdipGetImageEncodersSize(UINT* count, UINT* size);
// count and size must be those GdipGetImageEncodersSize answered.
GpStatus GdipGetImageEncoders(UINT count, UINT size, ImageCodecInfo* encoders);
// Writes the image with the encoder: the JPEG encoder writes the file (Win32Error
// when it cannot be created); any other class id is UnknownImageFormat, and
// encoder parameters are NotImplemented.
GpStatus GdipSaveImageToFile(GpImage* image, const WCHAR* file, const CLSID* encoder,
                             const EncoderParameters* parameters);

}  // extern "C"
