/*
 * Holds the text of the browser side of the console as constant strings, so that the pages can be
 * answered from memory. The main page is cut in two at the point where a port number belongs:
 * RemoteConsoleExtension puts the token into the first half, then joins half, port and second half
 * into one document. In the browser the script opens one socket for log lines and one for the
 * widget panel, and sends what the user does back as GET requests. Element ids and class names are
 * shared between style sheet, page and script, so a renamed one has to change in all of them.
 */
#include "Vesk/VeskConsole/Server/HttpFiles.hpp"

namespace Vesk::VeskConsole {

// The sizes count on content-box, where padding and border come on top of the width: the input
// container is 238 + 2 * 5 + 2 * 1 = 250 pixels wide, level with the other containers at 248 + 2.
// The fixed buttons are 40 pixels high and start 50 apart (10, 60, 110, 160), which leaves gaps of
// 10. The two slider thumb rules repeat the same look because a browser drops a whole rule whose
// selector it doesn't know, so they can't be merged. The last rule keeps a group hidden until the
// script gives it the show class.
const std::string HttpFiles::console_css = R"CSS(html, body { height: 96%; }
* { box-sizing: content-box; }
body.console { background-color: black; }
.consoleOut { height: 100%; background-color: #383838; color: #F0F0F0; font: 14px monospace;
  overflow: scroll; word-wrap: break-word; white-space: pre-wrap; }
.consoleInput { resize: none; width: 100%; background-color: #383838; color: #F0F0F0; font: 14px monospace;
  position: relative; bottom: 0; }
#pauseUpdates, #clearWebConsole, #screenShot, #showFiles { width: 150px; height: 40px; position: fixed;
  right: 200px; margin-right: 150px; opacity: 0.5; }
#pauseUpdates { margin-top: 10px; }
#clearWebConsole { margin-top: 60px; }
#screenShot { margin-top: 110px; }
#showFiles { margin-top: 160px; }
.commandBtn { width: 250px; height: 40px; padding: 0; float: right; margin-right: 15px; border: 1px solid gray;
  background-color: #47bdec; color: white; }
.collapser { font-weight: bold; background-color: #47bdec; color: white; }
.commandGroup { width: 250px; }
.groupContainer * { float: none; }
.groupContainer { display: inline-block; float: right; background-color: #2f4f4f; padding-left: 4%;
  padding-right: 2%; padding-bottom: 1%; }
.checkbox-container, .label-container, .dropdown-container, .slider-container { font: 13.3333px Arial;
  width: 248px; float: right; margin-right: 15px; border: 1px solid gray; background-color: #47bdec; color: white; }
.checkbox-container { height: 40px; }
.label-container { height: 24px; padding-top: 5px; }
.dropdown-container { height: 24px; padding-top: 5px; }
.slider-container { height: 40px; padding-top: 5px; }
.input-container { font: 13.3333px Arial; width: 238px; height: 24px; padding: 5px; float: right;
  margin-right: 15px; border: 1px solid gray; background-color: #47bdec; color: white; }
.checkbox { margin: 14px 5px 0 10px; vertical-align: sub; }
.dropdown { float: right; margin-right: 15px; }
.slider-color { -webkit-appearance: none; appearance: none; width: 90%; height: 5px; float: right; margin: 10px;
  border-radius: 5px; background: white; outline: none; opacity: 0.7; transition: opacity .15s ease-in-out; }
.slider-color:hover { opacity: 1; }
.slider-color::-webkit-slider-thumb { -webkit-appearance: none; appearance: none; width: 15px; height: 15px;
  border-radius: 50%; background: #4CAF50; cursor: pointer; }
.slider-color::-moz-range-thumb { width: 15px; height: 15px; border-radius: 50%; background: #4CAF50;
  cursor: pointer; }
.buttons { width: 300px; float: right; height: 100%; overflow-y: scroll; }
.collapse:not(.show) { display: none; }
)CSS";

// First half of the main page, up to the middle of a script statement: it has to end right after
// the equals sign, because the port number is appended there and the second half goes on with the
// semicolon. With port 8081 the browser reads "var socketPort = 8081;". The style sheet's address
// carries a mark for the token since the browser fetches that sheet by itself, before any script
// could add one. The script takes its own token from the page's address instead, and falls back to
// an empty string when there is none. The buttons and the output exist before the script looks
// them up.
const std::string HttpFiles::index_html = R"HTML(<!DOCTYPE html>
<html>
<head>
<meta http-equiv="Content-Type" content="text/html;charset=utf-8">
<link rel="stylesheet" href="console.css?token={{token}}" id="consoleCss">
<link rel="icon" href="favicon.ico">
<link rel="shortcut icon" href="favicon.icon">
<title>Vesk Console</title>
</head>
<body class="console">
<button id="pauseUpdates" type="button">Pause Updates</button>
<button id="clearWebConsole" type="button">Clear Web Console</button>
<button id="screenShot" type="button">Take Screenshot</button>
<button id="showFiles" type="button">List Files</button>
<div id="commandButtons" class="buttons"></div>
<div id="output" class="consoleOut"></div>
<textarea id="input" class="consoleInput" rows="1" autofocus></textarea>
<script>
"use strict";
(function () {
  var token = new URLSearchParams(window.location.search).get("token") || "";
  var socketPort = )HTML";

// Second half of the page. Close and error share one handler that clears the pending timer first,
// so a socket that reports both is reopened once, a second later. The run command is encoded twice
// and decoded twice on the server: "a b" travels as "a%2520b". Widget changes are encoded once. If
// a slider gives 1, 2, 3 while the request for 1 is out, 3 overwrites 2 in nextChange and is sent
// next; loadend also fires after a failed request, so the queue can't get stuck. Expanded groups
// are remembered by target, since each rebuild of the panel drops their show class.
const std::string HttpFiles::index_html2 = R"HTML(;
  var paused = false;
  var expanded = {};
  var output = document.getElementById("output");
  var buttons = document.getElementById("commandButtons");
  var input = document.getElementById("input");

  // Every request carries this page's token (the style sheet's address has it already).
  function withToken(url) {
    return url + (url.indexOf("?") < 0 ? "?" : "&") + "token=" + encodeURIComponent(token);
  }
  function request(url, onReply) {
    var xhr = new XMLHttpRequest();
    xhr.open("GET", withToken(url));
    xhr.onload = function () { if (onReply) onReply(xhr.responseText); };
    xhr.send();
  }
  function colorize(markup) {
    return markup.replace(/<color=#([0-9a-fA-F]{6})>/g, '<span style="color:#$1">').replace(/<\/color>/g, "</span>");
  }
  function atBottom() {
    return Math.abs(output.scrollHeight - output.scrollTop - output.clientHeight) < 5;
  }
  // Log lines arrive as markup the server has already escaped, colour spans included.
  function updateLog(markup) {
    var bottom = atBottom();
    output.insertAdjacentHTML("beforeend", markup);
    if (bottom) output.scrollTop = output.scrollHeight;
  }
  function updateWidgets(markup) {
    if (markup === "" || markup === " ") return;
    // The panel is rebuilt on every change: the field being typed in keeps its text, its
    // caret and the focus, so that what is typed next goes on in the same field.
    var focused = document.activeElement;
    var keep = focused && focused.id && buttons.contains(focused) && focused.tagName === "INPUT" ?
        {id: focused.id, value: focused.value, text: focused.type === "text",
         start: focused.selectionStart, end: focused.selectionEnd} : null;
    buttons.innerHTML = colorize(markup);
    var again = keep ? document.getElementById(keep.id) : null;
    if (again) {
      if (keep.text) {
        again.value = keep.value;
        again.setSelectionRange(keep.start, keep.end);
      }
      again.focus();
    }
    var collapsers = buttons.getElementsByClassName("collapser");
    for (var i = 0; i < collapsers.length; i++) {
      collapsers[i].addEventListener("click", function (event) {
        var target = event.currentTarget.getAttribute("data-target");
        expanded[target] = !expanded[target];
        var group = document.querySelector(target);
        if (group) group.classList.toggle("show", expanded[target]);
      });
    }
    Object.keys(expanded).forEach(function (target) {
      if (!expanded[target]) return;
      var group = document.querySelector(target);
      if (group) group.classList.add("show");
    });
  }
  function connect(path, onMessage) {
    var retry = null;
    function open() {
      var socket = new WebSocket("ws://" + window.location.hostname + ":" + socketPort + path +
                                 "?token=" + encodeURIComponent(token));
      socket.onmessage = function (event) { onMessage(event.data); };
      socket.onclose = socket.onerror = function () {
        if (retry) clearTimeout(retry);
        retry = setTimeout(open, 1000);
      };
    }
    open();
  }
  connect("/console/out", updateLog);
  connect("/console/buttons", updateWidgets);

  input.addEventListener("keydown", function (event) {
    if (event.key === "Enter") {
      event.preventDefault();
      output.scrollTop = output.scrollHeight;
      request("console/run?command=" + encodeURI(encodeURIComponent(input.value)));
      input.value = "";
    } else if (event.key === "ArrowUp") {
      request("console/nextCommandHistory", function (reply) { if (reply !== "") input.value = reply; });
    } else if (event.key === "ArrowDown") {
      request("console/previousCommandHistory", function (reply) { if (reply !== "") input.value = reply; });
    } else if (event.key === "Escape") {
      input.value = "";
    } else if (event.key === "Tab") {
      event.preventDefault();
      request("console/complete?command=" + encodeURIComponent(input.value), function (reply) {
        if (reply !== "" && reply !== " ") input.value = reply;
      });
    }
  });

  // Hooks called by the widget markup.
  window.runCommandButton = function (id) {
    request("console/runCommandButton?index=" + encodeURI(encodeURIComponent(id)));
  };
  // A widget's changes go one at a time, and while one is on its way only the newest
  // waits behind it: requests sent side by side may arrive in any order, and the value
  // the server kept could be an earlier one than the last typed or dragged.
  var changing = {};
  var nextChange = {};
  function sendChange(id, value) {
    var xhr = new XMLHttpRequest();
    xhr.open("GET", withToken("console/executeRemoteRequest?index=" + encodeURIComponent(id) +
                              "&value=" + encodeURIComponent(value)));
    xhr.onloadend = function () {
      if (Object.prototype.hasOwnProperty.call(nextChange, id)) {
        var next = nextChange[id];
        delete nextChange[id];
        sendChange(id, next);
      } else {
        delete changing[id];
      }
    };
    xhr.send();
  }
  function remote(id, value) {
    if (changing[id]) {
      nextChange[id] = value;
      return;
    }
    changing[id] = true;
    sendChange(id, value);
  }
  window.checkBoxClicked = function (id, element) { remote(id, element.checked ? "true" : "false"); };
  window.dropdownChanged = function (id, element) { remote(id, element.options[element.selectedIndex].value); };
  window.sliderChanged = function (id, element, labelId) {
    var label = document.getElementById(labelId);
    if (label) label.textContent = element.value;
    remote(id, element.value);
  };
  window.inputFieldChanged = function (id, element) { remote(id, element.value); };

  document.getElementById("clearWebConsole").onclick = function () { output.innerHTML = ""; };
  document.getElementById("showFiles").onclick = function () {
    window.open("http://" + window.location.host + "/utils/listFiles?token=" + encodeURIComponent(token));
  };
  document.getElementById("screenShot").onclick = function () {
    window.open("http://" + window.location.host + "/utils/screenshot?token=" + encodeURIComponent(token));
  };
  var pause = document.getElementById("pauseUpdates");
  pause.onclick = function () {
    paused = !paused;
    pause.textContent = paused ? "Resume Updates" : "Pause Updates";
  };
  input.focus();
})();
</script>
</body>
</html>
)HTML";

// Opening part of the file list page. It stops just after the body tag, so the code that writes
// the listing appends the content and the closing tags itself. The styles are written into the
// page rather than linked, so it needs no second request, which would have to carry the token as
// well. The character set is declared here, so names appended to this text are expected in UTF-8.
// The even-row rule counts rows within their parent, so a heading row in the same parent counts as
// the first and the row below it is the first shaded one.
const std::string HttpFiles::fileList_header = R"HTML(<!DOCTYPE html>
<html>
<head>
<meta http-equiv="Content-Type" content="text/html;charset=utf-8">
<style>
p.listHeader, table { font-family: arial, sans-serif; }
table { border-collapse: collapse; width: 100%; }
td, th { border: 1px solid #dddddd; text-align: left; padding: 8px; }
tr:nth-child(even) { background-color: #dddddd; }
</style>
</head>
<body>
)HTML";

}  // namespace Vesk::VeskConsole
