# SPDX-License-Identifier: MIT
# Writes the page's static files into OUT beside brywen.js, brywen.wasm and the icons: the
# document, with the form and the page's style as the form compiler wrote them (FRAGMENT and
# STYLE) and the early script (EARLY) inline, and the manifest, titled with the form's caption (set
# with its colour by VALUES, which the form compiler wrote too); and last the service worker,
# whose cache is named after a hash of all of them.
# cmake -DFRAGMENT=... -DSTYLE=... -DVALUES=... -DSOURCE=app/web -DEARLY=vcl/web/WebEarly.js -DOUT=... -DNAME=...
#       -DDESCRIPTION=... -DVERSION=... -P WebPage.cmake

include(${VALUES})

function(escape_html text out)
    string(REPLACE "&" "&amp;" text "${text}")
    string(REPLACE "<" "&lt;" text "${text}")
    string(REPLACE ">" "&gt;" text "${text}")
    string(REPLACE "\"" "&quot;" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(escape_json text out)
    string(REPLACE "\\" "\\\\" text "${text}")
    string(REPLACE "\"" "\\\"" text "${text}")
    string(REPLACE "\t" "\\t" text "${text}")
    string(REPLACE "\n" "\\n" text "${text}")
    string(REPLACE "\r" "\\r" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# A policy's hash source: the base64 of a SHA-256, which CMake gives only in hex.
function(hash_source text out)
    string(SHA256 hex "${text}")
    set(digits "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")
    set(base64 "")
    # 32 bytes: ten groups of three, then two bytes and a pad.
    foreach(at RANGE 0 60 6)
        string(SUBSTRING "${hex}" ${at} 6 group)
        string(LENGTH "${group}" length)
        set(chars 4)
        if(length EQUAL 4)
            set(group "${group}00")
            set(chars 3)
        endif()
        math(EXPR value "0x${group}")
        foreach(shift 18 12 6 0)
            if(chars GREATER 0)
                math(EXPR digit "(${value} >> ${shift}) & 63")
                string(SUBSTRING "${digits}" ${digit} 1 c)
                string(APPEND base64 "${c}")
                math(EXPR chars "${chars} - 1")
            endif()
        endforeach()
    endforeach()
    set(${out} "'sha256-${base64}='" PARENT_SCOPE)
endfunction()

# The style inline, as the form itself is: the first frame waits for no fetch. It and the early
# script are allowed by their hashes.
file(READ ${STYLE} style)
file(READ ${EARLY} early)
# Its comment lines, blank lines and indentation stay in the source: every first visit would
# read them.
string(REGEX REPLACE "(^|\n) *//[^\n]*" "" early "${early}")
string(REGEX REPLACE "\n[ \n]+" "\n" early "${early}")
file(READ ${FRAGMENT} form)
hash_source("${style}" style_hash)
hash_source("${early}" early_hash)

# Only the page's own files and its wasm, and the inline style and script by their hashes
# (the CSSOM aside, which a policy does not govern); nothing is framed, submitted or based
# elsewhere. The manifest falls under default-src: WebKit knows no manifest-src, and says so
# on every load.
set(csp "default-src 'self'; script-src 'self' 'wasm-unsafe-eval' ${early_hash}; style-src ${style_hash}; img-src 'self'; connect-src 'self'; worker-src 'self'; object-src 'none'; base-uri 'none'; form-action 'none'")
escape_html("${caption}" title)
configure_file(${SOURCE}/index.html.in ${OUT}/index.html @ONLY)

escape_json("${caption}" name)
escape_json("${NAME}" short_name)
escape_json("${DESCRIPTION}" description)
configure_file(${SOURCE}/manifest.webmanifest.in ${OUT}/manifest.webmanifest @ONLY)
file(REMOVE ${OUT}/brywen.css)

set(kept index.html brywen.js brywen.wasm manifest.webmanifest
    icon-192.png icon-512.png icon-maskable-512.png)
set(files "")
set(sums "")
foreach(file ${kept})
    if(NOT EXISTS ${OUT}/${file})
        message(FATAL_ERROR "${OUT}/${file} is missing")
    endif()
    file(SHA256 ${OUT}/${file} sum)
    string(APPEND sums "${file} ${sum}\n")
    # The folder's own address is the document too.
    if(file STREQUAL "index.html")
        string(APPEND files "'./': '${sum}', ")
    endif()
    string(APPEND files "'${file}': '${sum}', ")
endforeach()
string(REGEX REPLACE ", $" "" files "${files}")
string(SHA256 hash "${sums}")
string(SUBSTRING ${hash} 0 16 hash)
set(version "${VERSION}-${hash}")
configure_file(${SOURCE}/sw.js.in ${OUT}/sw.js @ONLY)
