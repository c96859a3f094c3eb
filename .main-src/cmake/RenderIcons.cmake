# Build step, run with `cmake -P`: renders the typical run's graph with the
# replay tool and cuts the application icons out of its plot area.
#
# Variables: REPLAY and ICON_MAKER (the two tools), PICTURE (where the replay
# writes the whole 640 x 480 screen), ICON_DIR (the hicolor tree to fill) and
# ICONS, SIZE:SIDE:FACTOR entries separated by commas (see Install.cmake).

# The script passes the title and the credits, draws the line through (1, 2)
# and (4, 3), and runs out at the key wait after the graph: status 3.
get_filename_component(picture_dir ${PICTURE} DIRECTORY)
file(MAKE_DIRECTORY ${picture_dir})
execute_process(
  COMMAND ${REPLAY} --keys "  c1{Enter}2{Enter}4{Enter}3{Enter}" --png ${PICTURE}
  RESULT_VARIABLE status
  OUTPUT_QUIET
  ERROR_VARIABLE explanation)
if(NOT status EQUAL 3)
  message(FATAL_ERROR "the typical run ended with status ${status}, not at its last key wait: ${explanation}")
endif()

# Every square is centred where the line crosses the vertical axis, at plot
# pixel (100, 83), so each size shows that crossing, the axis and the grid.
set(centre_x 100)
set(centre_y 83)
string(REPLACE "," ";" icons "${ICONS}")
foreach(entry IN LISTS icons)
  string(REPLACE ":" ";" fields "${entry}")
  list(GET fields 0 size)
  list(GET fields 1 side)
  list(GET fields 2 factor)
  math(EXPR x "${centre_x} - ${side} / 2")
  math(EXPR y "${centre_y} - ${side} / 2")
  set(folder ${ICON_DIR}/${size}x${size}/apps)
  file(MAKE_DIRECTORY ${folder})
  execute_process(
    COMMAND ${ICON_MAKER} ${PICTURE} ${x} ${y} ${side} ${factor} ${folder}/slopewright.png
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "icon-maker failed for the ${size} x ${size} icon")
  endif()
endforeach()
