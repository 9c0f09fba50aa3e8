file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "failed: ${ARGN}\n${output}")
    endif()
    set(last_output "${output}" PARENT_SCOPE)
endfunction()

run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})

set(installed lib/librivora.so include/rivora/rivora.h include/rivora/documentsource.h
    lib/cmake/Rivora/RivoraConfig.cmake lib/cmake/Rivora/RivoraConfigVersion.cmake lib/pkgconfig/rivora.pc)
if(WITH_NETWORK)
    list(APPEND installed lib/librivora-network.so include/rivora/network/networkretriever.h
        include/rivora/network/feedfetcher.h include/rivora/network/fetchdiagnostics.h
        include/rivora/network/sqlitestatestore.h
        lib/pkgconfig/rivora-network.pc)
endif()
foreach(path IN LISTS installed)
    if(NOT EXISTS ${prefix}/${path})
        message(FATAL_ERROR "not installed: ${path}")
    endif()
endforeach()
file(GLOB_RECURSE private_headers ${prefix}/include/rivora/*_p.h)
if(private_headers)
    message(FATAL_ERROR "internal headers installed: ${private_headers}")
endif()

# Through the CMake package.
run(${CMAKE_COMMAND} -S ${CONSUMER_DIR} -B ${WORK_DIR}/consumer -DCMAKE_PREFIX_PATH=${prefix}
    -DCMAKE_CXX_FLAGS=${CONSUMER_FLAGS})
run(${CMAKE_COMMAND} --build ${WORK_DIR}/consumer)
run(${WORK_DIR}/consumer/consumer)
if(NOT last_output MATCHES "hash 193485963 title Installed items 1 safe <b>ok</b>\n")
    message(FATAL_ERROR "unexpected consumer output: ${last_output}")
endif()

# Through pkg-config.
set(ENV{PKG_CONFIG_PATH} ${prefix}/lib/pkgconfig)
run(pkg-config --cflags --libs rivora)
string(STRIP "${last_output}" pc_flags)
separate_arguments(pc_flags UNIX_COMMAND "${pc_flags}")
separate_arguments(extra_flags UNIX_COMMAND "${CONSUMER_FLAGS}")
run(${CXX} -std=c++17 ${extra_flags} ${CONSUMER_DIR}/main.cpp -o ${WORK_DIR}/pc-consumer ${pc_flags}
    -Wl,-rpath,${prefix}/lib)
run(${WORK_DIR}/pc-consumer)
if(NOT last_output MATCHES "hash 193485963 title Installed items 1 safe <b>ok</b>\n")
    message(FATAL_ERROR "unexpected pkg-config consumer output: ${last_output}")
endif()

# Rivora::Network, through the CMake component and pkg-config.
if(WITH_NETWORK)
    set(network_expected "retriever error 5\noutcome 5\n")
    run(${CMAKE_COMMAND} -S ${CONSUMER_DIR}/../network-consumer -B ${WORK_DIR}/network-consumer
        -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_CXX_FLAGS=${CONSUMER_FLAGS})
    run(${CMAKE_COMMAND} --build ${WORK_DIR}/network-consumer)
    run(${WORK_DIR}/network-consumer/network-consumer)
    if(NOT last_output STREQUAL network_expected)
        message(FATAL_ERROR "unexpected network consumer output: ${last_output}")
    endif()
    run(pkg-config --cflags --libs rivora-network)
    string(STRIP "${last_output}" pc_flags)
    separate_arguments(pc_flags UNIX_COMMAND "${pc_flags}")
    # Without moc: the program connects to signals only, through functors.
    run(${CXX} -std=c++17 ${extra_flags} ${CONSUMER_DIR}/../network-consumer/main.cpp -o ${WORK_DIR}/pc-network
        ${pc_flags} -Wl,-rpath,${prefix}/lib)
    run(${WORK_DIR}/pc-network)
    if(NOT last_output STREQUAL network_expected)
        message(FATAL_ERROR "unexpected pkg-config network consumer output: ${last_output}")
    endif()
endif()

# The README's programs, from examples/ alone, through the CMake package and
# pkg-config; loadfeed fetches the sample over loopback.
run(${CMAKE_COMMAND} -S ${EXAMPLES_DIR} -B ${WORK_DIR}/examples -DCMAKE_PREFIX_PATH=${prefix}
    -DCMAKE_CXX_FLAGS=${CONSUMER_FLAGS} -DCMAKE_BUILD_RPATH=${prefix}/lib)
run(${CMAKE_COMMAND} --build ${WORK_DIR}/examples)
set(pc_modules rivora)
set(examples parsefeed sanitize)
if(WITH_NETWORK)
    set(pc_modules rivora-network)
    list(APPEND examples loadfeed newitems)
endif()
run(pkg-config --cflags --libs ${pc_modules})
string(STRIP "${last_output}" pc_flags)
separate_arguments(pc_flags UNIX_COMMAND "${pc_flags}")
foreach(example IN LISTS examples)
    run(${CXX} -std=c++17 ${extra_flags} ${EXAMPLES_DIR}/${example}.cpp -o ${WORK_DIR}/pc-${example} ${pc_flags}
        -Wl,-rpath,${prefix}/lib)
endforeach()
foreach(dir ${WORK_DIR}/examples/ ${WORK_DIR}/pc-)
    run(${dir}parsefeed ${SAMPLE})
    if(NOT last_output MATCHES "^Rivora Sample News <https://example.org/>\n")
        message(FATAL_ERROR "unexpected parsefeed output: ${last_output}")
    endif()
    run(${dir}sanitize ${SAMPLE})
    if(NOT last_output MATCHES "^<h2>Rivora reads RSS, RDF and Atom</h2>")
        message(FATAL_ERROR "unexpected sanitize output: ${last_output}")
    endif()
    if(WITH_NETWORK)
        run(${PYTHON} ${CMAKE_CURRENT_LIST_DIR}/serve.py ${SAMPLE} ${dir}loadfeed "{url}")
        if(NOT last_output MATCHES "^Rivora Sample News \\(HTTP 200, ETag \"example\"\\)\n- Rivora reads RSS")
            message(FATAL_ERROR "unexpected loadfeed output: ${last_output}")
        endif()
        # A second run over the same folder has nothing new.
        file(REMOVE_RECURSE ${dir}state)
        run(${PYTHON} ${CMAKE_CURRENT_LIST_DIR}/serve.py --twice ${SAMPLE} ${dir}newitems ${dir}state "{url}")
        if(NOT last_output MATCHES "^Rivora reads RSS[^\n]*\n.*\n--\n$")
            message(FATAL_ERROR "unexpected newitems output: ${last_output}")
        endif()
    endif()
endforeach()

# The umbrella header names every installed header but those of the parts
# that need more of Qt than Core and Xml.
file(READ ${prefix}/include/rivora/rivora.h umbrella)
file(GLOB_RECURSE installed_headers RELATIVE ${prefix}/include/rivora ${prefix}/include/rivora/*.h)
foreach(header IN LISTS installed_headers)
    if(NOT header STREQUAL "rivora.h" AND NOT header MATCHES "^network/"
            AND NOT umbrella MATCHES "#include \"${header}\"")
        message(FATAL_ERROR "rivora.h does not include ${header}")
    endif()
    if(header MATCHES "^network/" AND umbrella MATCHES "#include \"${header}\"")
        message(FATAL_ERROR "rivora.h includes ${header}, which needs Qt Network")
    endif()
endforeach()

# Internals stay hidden.
run(nm -D -C --defined-only ${prefix}/lib/librivora.so)
foreach(symbol djbHash md5Hex prescanXml boundHtmlNesting sanitizedHtmlViolation gumbo_ uchardet_)
    if(last_output MATCHES "${symbol}")
        message(FATAL_ERROR "internal symbol exported: ${symbol}")
    endif()
endforeach()

# The tool runs from the prefix on the installed library.
if(WITH_TOOL)
    run(${prefix}/bin/rivora ${SAMPLE})
    if(NOT last_output MATCHES "Format: rss2")
        message(FATAL_ERROR "unexpected output of the installed tool: ${last_output}")
    endif()
endif()
