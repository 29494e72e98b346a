# Writes NAME.gz (gzip -9) and, where Debian's brotli is installed, NAME.br (brotli -q 11) beside each
# file of the site, for servers that send a file's precompressed copy to a browser that accepts it
# (web/serve.py and the page test do). Pictures are left alone: they are compressed already.
# Arguments: -DSITE=dir -DFILES=a;b;...
cmake_minimum_required(VERSION 3.20)
find_program(GZIP gzip REQUIRED)
find_program(BROTLI brotli)
foreach(name ${FILES})
  if(name MATCHES "\\.png$")
    continue()
  endif()
  set(file "${SITE}/${name}")
  # -n: no name or time in the header, so the same file always gives the same bytes.
  execute_process(COMMAND ${GZIP} -9 -n -c "${file}" OUTPUT_FILE "${file}.gz" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip ${file}: ${failed}")
  endif()
  if(BROTLI)
    execute_process(COMMAND ${BROTLI} -q 11 -f -o "${file}.br" "${file}" RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "brotli ${file}: ${failed}")
    endif()
  endif()
endforeach()
