# cmake -DFROM=<data> -DTO=<packaged data> -P CopyPackagedData.cmake
# Copies the committed data folder into the packaged one, less the city surveys (*.qcx) that only the map
# generator reads; their places and the credits for their sources are packaged with the maps.
file(COPY ${FROM}/ DESTINATION ${TO} PATTERN "*.qcx" EXCLUDE)
