# Shared compile settings for every Tarvik target: warnings are errors everywhere.
add_library(tarvik_options INTERFACE)
target_compile_options(tarvik_options INTERFACE
  -Wall -Wextra -Wpedantic -Werror
  -Wshadow -Wnon-virtual-dtor -Wcast-align -Wunused -Woverloaded-virtual
  -Wformat=2 -Wimplicit-fallthrough)
if(TARVIK_FUZZ)
  # Every object carries the fuzzer's coverage hooks; only the fuzz targets link its driver.
  target_compile_options(tarvik_options INTERFACE
    -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
    -fno-omit-frame-pointer)
  target_link_options(tarvik_options INTERFACE -fsanitize=address,undefined)
elseif(TARVIK_SANITIZE)
  target_compile_options(tarvik_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(tarvik_options INTERFACE -fsanitize=address,undefined)
endif()
