# Copies the folder SRC to DST when SRC exists (cmake -DSRC=... -DDST=... -P copy_if_present.cmake).
if(EXISTS "${SRC}")
  file(COPY "${SRC}/" DESTINATION "${DST}")
endif()
