# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 ZUMI contributors
# Runs the installation folder's copy twice, with a school's changes in between.
cmake_minimum_required(VERSION 3.22)
set(zumi "${TRAVAIL}/zumi")
file(REMOVE_RECURSE "${TRAVAIL}")

function(remplir)
  execute_process(COMMAND "${CMAKE_COMMAND}" "-DSOURCE=${SOURCE}" "-DDESTINATION=${zumi}" -DCODE=ZUM
                          -P "${SCRIPT}" RESULT_VARIABLE code)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "the copy failed: ${code}")
  endif()
endfunction()

# `chemin` (in the installation folder) holds `attendu`, or the same bytes as the source file.
function(verifier chemin attendu)
  if(NOT EXISTS "${zumi}/${chemin}")
    message(FATAL_ERROR "${chemin} is missing")
  endif()
  file(READ "${zumi}/${chemin}" lu HEX)
  if(attendu MATCHES "^source:(.*)$")
    file(READ "${SOURCE}/${CMAKE_MATCH_1}" attendu HEX)
  else()
    string(HEX "${attendu}" attendu)
  endif()
  if(NOT lu STREQUAL attendu)
    message(FATAL_ERROR "${chemin} does not hold what was expected")
  endif()
endfunction()

remplir()
verifier(ressourc/zumi.ini source:ressourc/zumi.ini)
verifier(ressourc/ZUMI.TXT source:ressourc/ZUMI.TXT)
verifier(ZUM/ANIMAUX.ZUM source:exercices/ANIMAUX.ZUM)

# The school edits the settings and a sample, saves a sample under a small-letter name, deletes
# another; a resource is damaged.
file(WRITE "${zumi}/ressourc/zumi.ini" "[securite]\nmot_passe_maitre=ECOLE\n")
file(WRITE "${zumi}/ZUM/ANIMAUX.ZUM" "Mes animaux\r\n")
file(REMOVE "${zumi}/ZUM/CAPITALE.ZUM")
file(WRITE "${zumi}/ZUM/capitale.zum" "Nos capitales\r\n")
file(REMOVE "${zumi}/ZUM/ETRE.ZUM")
file(WRITE "${zumi}/ressourc/ZUMI.TXT" "abime")

remplir()
verifier(ressourc/zumi.ini "[securite]\nmot_passe_maitre=ECOLE\n")
verifier(ZUM/ANIMAUX.ZUM "Mes animaux\r\n")
verifier(ZUM/capitale.zum "Nos capitales\r\n")
if(EXISTS "${zumi}/ZUM/CAPITALE.ZUM")
  message(FATAL_ERROR "a sample was added beside the school's exercise of the same name")
endif()
verifier(ZUM/ETRE.ZUM source:exercices/ETRE.ZUM)
verifier(ressourc/ZUMI.TXT source:ressourc/ZUMI.TXT)
file(REMOVE_RECURSE "${TRAVAIL}")
