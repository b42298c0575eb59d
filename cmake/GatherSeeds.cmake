# Copies every file the globs in GLOBS ('|'-separated) match into the folder OUT, named after its path so that
# files of the same name in different folders stay apart. Run by the build: cmake -P.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
string(REPLACE "|" ";" GLOBS "${GLOBS}")
foreach(pattern IN LISTS GLOBS)
  file(GLOB_RECURSE matched ${pattern})
  foreach(path IN LISTS matched)
    string(REGEX REPLACE "[/\\:]" "_" flat "${path}")
    file(COPY_FILE ${path} ${OUT}/${flat})
  endforeach()
endforeach()
