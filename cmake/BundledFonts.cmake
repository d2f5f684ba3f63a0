# The fonts the game's texts are set in, found on this system (fontconfig, then the Noto
# packages' folders) and copied beside the other resources as "Localization/Fonts/<name>", so
# that the game reaches them by resource path and `cmake --install` takes them along. The chains
# that combine them are authored in assets/Localization/Fonts/*.font.
set(BRISQUEL_FONT_FILES
  NotoSans-Regular.ttf NotoSans-Bold.ttf
  NotoSansArabic-Regular.ttf NotoSansArabic-Bold.ttf
  NotoSansHebrew-Regular.ttf NotoSansHebrew-Bold.ttf
  NotoSansThai-Regular.ttf NotoSansThai-Bold.ttf
  NotoSansBengali-Regular.ttf NotoSansBengali-Bold.ttf
  NotoSansDevanagari-Regular.ttf NotoSansDevanagari-Bold.ttf
  NotoSansCJK-Regular.ttc NotoSansCJK-Bold.ttc
  NotoSansSymbols2-Regular.ttf)

find_program(FC_LIST fc-list)
set(system_font_files)
if(FC_LIST)
  execute_process(COMMAND ${FC_LIST} --format "%{file}\n" OUTPUT_VARIABLE fc_out
    ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
  string(REPLACE "\n" ";" system_font_files "${fc_out}")
endif()

set(bundled_font_copies)
set(font_dir ${CMAKE_BINARY_DIR}/assets/Localization/Fonts)
foreach(name ${BRISQUEL_FONT_FILES})
  set(found "")
  foreach(candidate ${system_font_files})
    get_filename_component(candidate_name "${candidate}" NAME)
    if(candidate_name STREQUAL name)
      set(found "${candidate}")
      break()
    endif()
  endforeach()
  if(NOT found)
    unset(font_path CACHE)
    find_file(font_path ${name} NO_DEFAULT_PATH PATHS
      /usr/share/fonts/truetype/noto /usr/share/fonts/opentype/noto
      /usr/local/share/fonts /usr/share/fonts)
    if(font_path)
      set(found "${font_path}")
    endif()
    unset(font_path CACHE)
  endif()
  if(found)
    list(APPEND bundled_font_copies COMMAND ${CMAKE_COMMAND} -E copy_if_different "${found}"
      "${font_dir}/${name}")
  else()
    message(WARNING "Font ${name} not found (fonts-noto-core, fonts-noto-cjk): texts in its "
      "script will fall back to the other fonts")
  endif()
endforeach()

add_custom_target(bundled_fonts ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${font_dir}
  ${bundled_font_copies}
  COMMENT "Copying the fonts")
add_dependencies(assets bundled_fonts)
