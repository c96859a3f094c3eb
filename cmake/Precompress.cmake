# Build step, run with `cmake -P`: writes beside each of the page's text
# files its compressed copies, FILE.gz (gzip -9) and, when BROTLI names
# Debian's brotli, FILE.br (its best quality), so a server sends the bytes
# the browser asks for without compressing them at each request (see
# scripts/serve-web.py). The copies carry nothing of the build machine (no
# file name, no time).
#
# Variables: SITE (the folder served), FILES (the names in SITE, separated
# by commas), GZIP and, optionally, BROTLI (the two programs).
string(REPLACE "," ";" files "${FILES}")
foreach(file IN LISTS files)
  set(source ${SITE}/${file})
  execute_process(COMMAND ${GZIP} -9 -n -c ${source} OUTPUT_FILE ${source}.gz RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip failed on ${source}")
  endif()
  if(BROTLI)
    execute_process(COMMAND ${BROTLI} -q 11 -f -o ${source}.br ${source} RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "brotli failed on ${source}")
    endif()
  else()
    file(REMOVE ${source}.br)
  endif()
endforeach()
