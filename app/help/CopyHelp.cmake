# Copies the help pages to TARGET_DIR/help/Zorpa2022/, and Zorpa2022.chm and Leesmij.txt to TARGET_DIR.
file(GLOB pages "${SOURCE_DIR}/*.htm")
file(MAKE_DIRECTORY "${TARGET_DIR}/help/Zorpa2022")
file(COPY ${pages} DESTINATION "${TARGET_DIR}/help/Zorpa2022")
file(COPY "${SOURCE_DIR}/Zorpa2022.chm" "${SOURCE_DIR}/Leesmij.txt" DESTINATION "${TARGET_DIR}")
