# The guide check must catch each way the guide or the host template can
# drift from the bridge's tables: every case edits a copy and expects the
# check to fail with the reason. Run with -DTOOL=... -DGUIDE=... -DTEMPLATE=... -DWORK=...
cmake_policy(VERSION 3.25)
file(READ ${GUIDE} guide)
file(READ ${TEMPLATE} template)
file(MAKE_DIRECTORY ${WORK})

# case name ~ file (guide or template) ~ text to find ~ replacement ~ expected message
# (<SEMI> stands for a semicolon, which a CMake list cannot hold)
set(cases
  "signature changed in the guide~guide~`(F)V`~`(I)V`~the entry-points table differs"
  "host method renamed in the guide~guide~`RateUs`~`rateUs`~the host-methods table differs"
  "row dropped from the guide~guide~| `hideBannerAd` | `()V` | not called by the current screens | hide the banner |\n~~the host-methods table differs"
  "guide section removed~guide~<!-- generated:entry-points begin -->~<!-- entry points -->~is missing"
  "host method missing in the template~template~public static void moreApps()~public static void moreApp()~lacks the host method public static void moreApps"
  "host method with another argument~template~public static void saveToGallary(String path)~public static void saveToGallary(int path)~lacks the host method public static void saveToGallary"
  "native with another signature~template~callScaleMyView(float ratio)~callScaleMyView(double ratio)~callScaleMyView"
  "shared picture under another name~template~\"imageNameToSave.png\"~\"shared.png\"~openShare does not read the shared picture"
  "native the library lacks~template~public static native void callBackOnKeyBack()~public static native void callOnNothing()<SEMI>\n    public static native void callBackOnKeyBack()~declares native callOnNothing"
)

set(failures 0)
foreach(row IN LISTS cases)
  string(REPLACE "~" ";" fields "${row}")
  list(GET fields 0 name)
  list(GET fields 1 which)
  list(GET fields 2 find)
  list(GET fields 3 replacement)
  list(GET fields 4 expected)
  foreach(part find replacement)
    string(REPLACE "\\n" "\n" ${part} "${${part}}")
    string(REPLACE "<SEMI>" "\;" ${part} "${${part}}")
  endforeach()
  set(edited_guide "${guide}")
  set(edited_template "${template}")
  if(which STREQUAL "guide")
    string(FIND "${guide}" "${find}" at)
    string(REPLACE "${find}" "${replacement}" edited_guide "${guide}")
  else()
    string(FIND "${template}" "${find}" at)
    string(REPLACE "${find}" "${replacement}" edited_template "${template}")
  endif()
  if(at EQUAL -1)
    message(SEND_ERROR "${name}: the text '${find}' is not in the ${which} any more; update this case")
    math(EXPR failures "${failures} + 1")
    continue()
  endif()
  file(WRITE ${WORK}/android.md "${edited_guide}")
  file(WRITE ${WORK}/HostActivity.java "${edited_template}")
  execute_process(COMMAND ${TOOL} check ${WORK}/android.md ${WORK}/HostActivity.java
                  RESULT_VARIABLE result ERROR_VARIABLE errors OUTPUT_QUIET)
  string(FIND "${errors}" "${expected}" found)
  if(result EQUAL 0 OR found EQUAL -1)
    message(SEND_ERROR "${name}: expected a failure naming '${expected}', got exit ${result}:\n${errors}")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()

# The untouched pair passes.
file(WRITE ${WORK}/android.md "${guide}")
file(WRITE ${WORK}/HostActivity.java "${template}")
execute_process(COMMAND ${TOOL} check ${WORK}/android.md ${WORK}/HostActivity.java RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(SEND_ERROR "the guide and template as they are fail the check")
  math(EXPR failures "${failures} + 1")
endif()
list(LENGTH cases count)
math(EXPR count "${count} + 1")
math(EXPR passed "${count} - ${failures}")
message("${passed} passed, ${failures} failed")
