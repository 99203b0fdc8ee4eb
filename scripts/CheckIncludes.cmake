# Fails when a source file includes a header of a folder above its own, or
# another folder's internal/ header. Run by the build (target
# include_check) as: cmake -DROOT=<repository> -P CheckIncludes.cmake
#
# Folders, lowest first; a folder may include its own headers and those of
# folders with a lower rank. render is pure: only itself and the kernel.
# tests, tools, bench and fuzz stand above everything.
set(GLIMMER_FOLDER_RANKS
  platform/kernel 0
  platform/backend 1
  platform/ffmpeg 1
  platform/gdi 2
  platform/user 3
  platform/mmsystem 4
  platform/commdlg 4
  platform/owl 5
  resources 6
  photo 6
  saverfile 7
  render 7
  session 8
  desktop 9
  show 9
  movie 10
  saver 11
  maker 11
  setup 11
  startup 12
  tools 20
  bench 20
  fuzz 20
  tests 21)

function(folder_of path out_folder out_rank)
  set(folder "")
  set(rank -1)
  list(LENGTH GLIMMER_FOLDER_RANKS count)
  math(EXPR last "${count} - 1")
  foreach(i RANGE 0 ${last} 2)
    list(GET GLIMMER_FOLDER_RANKS ${i} candidate)
    math(EXPR j "${i} + 1")
    list(GET GLIMMER_FOLDER_RANKS ${j} candidateRank)
    string(LENGTH "${candidate}/" length)
    string(SUBSTRING "${path}" 0 ${length} head)
    if(head STREQUAL "${candidate}/")
      set(folder "${candidate}")
      set(rank ${candidateRank})
    endif()
  endforeach()
  set(${out_folder} "${folder}" PARENT_SCOPE)
  set(${out_rank} ${rank} PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE "${ROOT}"
  "${ROOT}/platform/*.h" "${ROOT}/platform/*.cpp" "${ROOT}/resources/*.h" "${ROOT}/resources/*.cpp"
  "${ROOT}/photo/*.h" "${ROOT}/photo/*.cpp" "${ROOT}/saverfile/*.h" "${ROOT}/saverfile/*.cpp" "${ROOT}/session/*.h" "${ROOT}/session/*.cpp" "${ROOT}/desktop/*.h" "${ROOT}/desktop/*.cpp"
  "${ROOT}/render/*.h" "${ROOT}/render/*.cpp"
  "${ROOT}/show/*.h" "${ROOT}/show/*.cpp" "${ROOT}/movie/*.h" "${ROOT}/movie/*.cpp"
  "${ROOT}/saver/*.h" "${ROOT}/saver/*.cpp" "${ROOT}/maker/*.h" "${ROOT}/maker/*.cpp"
  "${ROOT}/setup/*.h" "${ROOT}/setup/*.cpp" "${ROOT}/startup/*.h" "${ROOT}/startup/*.cpp"
  "${ROOT}/tools/*.h" "${ROOT}/tools/*.cpp" "${ROOT}/bench/*.h" "${ROOT}/bench/*.cpp"
  "${ROOT}/fuzz/*.h" "${ROOT}/fuzz/*.cpp" "${ROOT}/tests/*.h" "${ROOT}/tests/*.cpp")

set(faults "")
foreach(source IN LISTS sources)
  folder_of("${source}" ownFolder ownRank)
  if(ownRank LESS 0)
    continue()
  endif()
  file(STRINGS "${ROOT}/${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" header "${line}")
    if(header MATCHES "/internal/")
      list(APPEND faults "${source}: ${header}: another folder's internal header (include your own as \"internal/...\")")
      continue()
    endif()
    if(header MATCHES "^internal/")
      if(NOT ownFolder MATCHES "^platform/")
        list(APPEND faults "${source}: ${header}: internal headers belong to the platform library that has them")
      endif()
      continue()
    endif()
    folder_of("${header}" folder rank)
    if(rank LESS 0 OR folder STREQUAL ownFolder)
      continue()
    endif()
    if(ownFolder STREQUAL "render" AND NOT folder STREQUAL "platform/kernel")
      list(APPEND faults "${source}: ${header}: render is pure and includes only the kernel")
    elseif(NOT rank LESS ownRank)
      list(APPEND faults "${source}: ${header}: ${folder} is not below ${ownFolder}")
    endif()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Includes against the layers:\n  ${text}")
endif()
