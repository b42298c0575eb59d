# Lays out the packaged base resources as the first-run copy reads them, one file per line of
# the packaged "listfile": the base pack, the asset bundles and the cut-scene videos below "<streaming>/res_base", and
# the list (total bytes first) in "<app>/listfile.txt".
# Usage: cmake -DSTREAMING=<dir> -DAPP=<dir> -P LayOutBaseResources.cmake
set(base ${STREAMING}/res_base)
file(REMOVE_RECURSE ${base})
file(MAKE_DIRECTORY ${base})
file(COPY ${STREAMING}/res_base.pack DESTINATION ${base})
file(COPY ${STREAMING}/AssetBundles DESTINATION ${base})
file(COPY ${STREAMING}/Video DESTINATION ${base})
file(GLOB_RECURSE files RELATIVE ${base} ${base}/*)
list(SORT files)
set(total 0)
set(lines "")
foreach(name IN LISTS files)
  file(SIZE ${base}/${name} size)
  math(EXPR total "${total} + ${size}")
  string(APPEND lines "${name}\n")
endforeach()
file(WRITE ${APP}/listfile.txt "${total}\n${lines}")
