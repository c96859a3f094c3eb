# Build step, run with `cmake -P`: names the page's build by the SHA-256 of
# its files and writes the files that carry the name: index.html (from
# INDEX, its @BUILD@ filled in) and service-worker.js (from WORKER, with the
# name and the list of files to cache, each with its SHA-256, which the
# worker checks before it caches the file).
#
# Variables: SITE (the folder served), FILES (the names in SITE that make up
# the build, separated by commas, index.html excluded), INDEX and WORKER
# (the two templates).
string(REPLACE "," ";" files "${FILES}")
set(hashes "")
foreach(file IN LISTS files)
  file(SHA256 ${SITE}/${file} hash)
  string(APPEND hashes "${file} ${hash}\n")
endforeach()
file(SHA256 ${INDEX} index_hash)
file(SHA256 ${WORKER} worker_hash)
string(APPEND hashes "index.html ${index_hash}\nservice-worker.js ${worker_hash}\n")
string(SHA256 build "${hashes}")
string(SUBSTRING ${build} 0 16 BUILD)

configure_file(${INDEX} ${SITE}/index.html @ONLY)
# The folder's address serves index.html.
file(SHA256 ${SITE}/index.html page_hash)
set(FILES "['./', '${page_hash}'], ['index.html', '${page_hash}']")
foreach(file IN LISTS files)
  file(SHA256 ${SITE}/${file} hash)
  string(APPEND FILES ", ['${file}', '${hash}']")
endforeach()
configure_file(${WORKER} ${SITE}/service-worker.js @ONLY)
