# The page's host check must catch each way web/host.js can drift from the
# bridge's tables: every case edits a copy and expects the check to fail
# with the reason. Run with -DTOOL=... -DHOST_JS=... -DWORK=...
cmake_policy(VERSION 3.25)
file(READ ${HOST_JS} host)
file(MAKE_DIRECTORY ${WORK})

# case name ~ text to find ~ replacement ~ expected message
# (<SEMI> stands for a semicolon, which a CMake list cannot hold)
set(cases
  "host method missing~    hideBannerAd() {},\n~~host lacks the host method hideBannerAd ()V"
  "host method renamed~    RateUs() {~    rateUs() {~host lacks the host method RateUs"
  "host method the bridge never calls~    moreApps() {~    somethingNew() {},\n    moreApps() {~host has somethingNew, which the bridge never calls"
  "host method without its argument~saveToGallary(path)~saveToGallary()~host.saveToGallary takes 0 parameter(s)"
  "entry point missing~    callOnLowMemory() { report(\"callOnLowMemory\", 0, 0)<SEMI> },\n~~entries lacks the entry point callOnLowMemory ()V"
  "entry point without its argument~callScaleMyView(ratio)~callScaleMyView()~entries.callScaleMyView takes 0 parameter(s)"
  "entry point reporting to another~report(\"callCheckRewardedVideoAdStatus\"~report(\"callCheckFullScreenAdStatus\"~entries.callCheckRewardedVideoAdStatus does not report"
  "entry point the game lacks~    callBackOnKeyBack() {~    callOnNothing() {},\n    callBackOnKeyBack() {~entries has callOnNothing, which is no entry point"
  "entry points object missing~const entries = {~const reports = {~no object 'const entries = { ... }'"
  "a dialog's words of the page's own~\"More games soon!\"~\"Would open the store page with more apps.\"~WORDS.moreApps is not"
  "the shared picture under another name~sharedPicture: \"imageNameToSave.png\"~sharedPicture: \"shared.png\"~WORDS.sharedPicture is not"
  "the words missing~const WORDS = {~const TEXTS = {~has no `const WORDS"
)

set(failures 0)
foreach(row IN LISTS cases)
  string(REPLACE "~" ";" fields "${row}")
  list(GET fields 0 name)
  list(GET fields 1 find)
  list(GET fields 2 replacement)
  list(GET fields 3 expected)
  foreach(part find replacement)
    string(REPLACE "\\n" "\n" ${part} "${${part}}")
    string(REPLACE "<SEMI>" ";" ${part} "${${part}}")
  endforeach()
  string(FIND "${host}" "${find}" at)
  if(at EQUAL -1)
    message(SEND_ERROR "${name}: the text '${find}' is not in host.js any more; update this case")
    math(EXPR failures "${failures} + 1")
    continue()
  endif()
  string(REPLACE "${find}" "${replacement}" edited "${host}")
  file(WRITE ${WORK}/host.js "${edited}")
  execute_process(COMMAND ${TOOL} check ${WORK}/host.js RESULT_VARIABLE result ERROR_VARIABLE errors OUTPUT_QUIET)
  string(FIND "${errors}" "${expected}" found)
  if(result EQUAL 0 OR found EQUAL -1)
    message(SEND_ERROR "${name}: expected a failure naming '${expected}', got exit ${result}:\n${errors}")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()

# The untouched file passes.
file(WRITE ${WORK}/host.js "${host}")
execute_process(COMMAND ${TOOL} check ${WORK}/host.js RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(SEND_ERROR "host.js as it is fails the check")
  math(EXPR failures "${failures} + 1")
endif()
list(LENGTH cases count)
math(EXPR count "${count} + 1")
math(EXPR passed "${count} - ${failures}")
message("${passed} passed, ${failures} failed")
