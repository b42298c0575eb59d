# Copies the file list ("inc", the first member) of every update pack in the folder PACKS into the
# folder OUT as <pack name>.inc. Run by the build: cmake -P.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
file(GLOB packs ${PACKS}/*.jup)
foreach(pack IN LISTS packs)
  get_filename_component(name ${pack} NAME_WLE)
  set(scratch ${OUT}/${name}.d)
  file(ARCHIVE_EXTRACT INPUT ${pack} DESTINATION ${scratch} PATTERNS inc)
  file(COPY_FILE ${scratch}/inc ${OUT}/${name}.inc)
  file(REMOVE_RECURSE ${scratch})
endforeach()
