# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 ZUMI contributors
# Fills the installation folder: cmake -DSOURCE=<repository> -DDESTINATION=<installation folder>
#   -DCODE=<exercise folder name> -P remplir_installation.cmake
# The program's own resources are refreshed on every build; the settings file and the sample
# exercises are copied only when missing, so that a school's edited settings and exercises saved
# under a sample's name survive every rebuild. Names are compared without regard to case, as the
# program finds its files.
cmake_minimum_required(VERSION 3.22)

foreach(variable SOURCE DESTINATION CODE)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "remplir_installation.cmake: ${variable} is not set")
  endif()
endforeach()

# Copies every file of `source` into `cible`; a file whose name (lowered) is in `gardes`, or any
# file when `gardes` is "*", is copied only when the folder holds no file of that name.
function(remplir source cible gardes)
  file(MAKE_DIRECTORY "${cible}")
  file(GLOB_RECURSE presents LIST_DIRECTORIES false RELATIVE "${cible}" "${cible}/*")
  string(TOLOWER "${presents}" presents)
  file(GLOB_RECURSE fichiers LIST_DIRECTORIES false RELATIVE "${source}" "${source}/*")
  foreach(f IN LISTS fichiers)
    string(TOLOWER "${f}" bas)
    if(gardes STREQUAL "*" OR bas IN_LIST gardes)
      if(bas IN_LIST presents)
        continue()
      endif()
    endif()
    get_filename_component(dossier "${cible}/${f}" DIRECTORY)
    file(MAKE_DIRECTORY "${dossier}")
    file(COPY_FILE "${source}/${f}" "${cible}/${f}" ONLY_IF_DIFFERENT)
  endforeach()
endfunction()

remplir("${SOURCE}/ressourc" "${DESTINATION}/ressourc" "zumi.ini")
remplir("${SOURCE}/exercices" "${DESTINATION}/${CODE}" "*")
# The teacher's guide is the program's own, refreshed like its resources.
remplir("${SOURCE}/guide" "${DESTINATION}/guide" "")
