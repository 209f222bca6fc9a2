/*
 * Binds fontconfig and FreeType at run time. Constructing Fontconfig or FreeType opens the library
 * in the LateLibrary base, and then the member initialisers look up each function by its own name
 * and keep it as a typed pointer. A failed open or lookup leaves a null pointer and clears the
 * flag behind IsComplete, so check that flag before calling through the pointers.
 */
#pragma once

#include <dlfcn.h>
#include <fontconfig/fontconfig.h>
#include <freetype/freetype.h>
#include <freetype/ftoutln.h>

namespace platform {

/// A shared library that is opened when the program first needs it, and stays open.
class LateLibrary {
 public:
  /// Whether the library and all the functions asked of it were found.
  bool IsComplete() const { return complete_; }

 protected:
  explicit LateLibrary(const char* name) : handle_(dlopen(name, RTLD_LAZY | RTLD_LOCAL)) {}

  template <typename Function>
  Function* Find(const char* name) {
    // A null handle must not reach dlsym: on Linux it equals RTLD_DEFAULT, which searches the
    // libraries that the process has already loaded.
    void* address = handle_ ? dlsym(handle_, name) : nullptr;
    // Once false it stays false, so one absent function marks the whole library as incomplete.
    complete_ = complete_ && address;
    return reinterpret_cast<Function*>(address);
  }

 private:
  void* handle_;
  bool complete_ = true;
};

// The type comes from the library's own header, and decltype makes no reference that the linker
// must resolve. The leading :: is needed because the member has the same name as the function.
#define VELMORA_IMPORT(function) decltype(::function)* const function = Find<decltype(::function)>(#function)

struct Fontconfig : LateLibrary {
  Fontconfig() : LateLibrary("libfontconfig.so.1") {}

  VELMORA_IMPORT(FcCacheCopySet);
  VELMORA_IMPORT(FcCharSetHasChar);
  VELMORA_IMPORT(FcConfigCreate);
  VELMORA_IMPORT(FcConfigDestroy);
  VELMORA_IMPORT(FcConfigGetCacheDirs);
  VELMORA_IMPORT(FcConfigGetConfigFiles);
  VELMORA_IMPORT(FcConfigGetFontDirs);
  VELMORA_IMPORT(FcConfigParseAndLoadFromMemory);
  VELMORA_IMPORT(FcConfigSubstitute);
  VELMORA_IMPORT(FcDefaultSubstitute);
  VELMORA_IMPORT(FcDirCacheLoad);
  VELMORA_IMPORT(FcDirCacheUnload);
  VELMORA_IMPORT(FcFontSetDestroy);
  VELMORA_IMPORT(FcFontSort);
  VELMORA_IMPORT(FcGetVersion);
  VELMORA_IMPORT(FcInitLoadConfigAndFonts);
  VELMORA_IMPORT(FcPatternAddBool);
  VELMORA_IMPORT(FcPatternAddString);
  VELMORA_IMPORT(FcPatternCreate);
  VELMORA_IMPORT(FcPatternDestroy);
  VELMORA_IMPORT(FcPatternGetBool);
  VELMORA_IMPORT(FcPatternGetCharSet);
  VELMORA_IMPORT(FcPatternGetInteger);
  VELMORA_IMPORT(FcPatternGetString);
  VELMORA_IMPORT(FcStrFree);
  VELMORA_IMPORT(FcStrListDone);
  VELMORA_IMPORT(FcStrListNext);
};

struct FreeType : LateLibrary {
  FreeType() : LateLibrary("libfreetype.so.6") {}

  VELMORA_IMPORT(FT_Done_FreeType);
  VELMORA_IMPORT(FT_Init_FreeType);
  VELMORA_IMPORT(FT_Load_Char);
  VELMORA_IMPORT(FT_New_Face);
  VELMORA_IMPORT(FT_Outline_Get_Bitmap);
  VELMORA_IMPORT(FT_Outline_Get_CBox);
  VELMORA_IMPORT(FT_Outline_Transform);
  VELMORA_IMPORT(FT_Outline_Translate);
  VELMORA_IMPORT(FT_Set_Pixel_Sizes);
};

#undef VELMORA_IMPORT

}  // namespace platform
