// elements.js - the page's elements, found by their ids: one lookup that every part uses.
/* exported $ */

const $ = (id) => document.getElementById(id);
