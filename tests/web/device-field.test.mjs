// How a change of the device keyboard field's text becomes keys
// (TypeFieldChange in the page's script), under Node: Backspace for each
// character lost, then each character added as its own key, by code points
// rather than UTF-16 units; what the program does not take leaves the field.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { TypeFieldChange } from '../../programs/page/script/device-field.js';

// [what, text before, text now, characters the program refuses, keys sent
// (⌫ for Backspace), the field's text after]
// clang-format off
const kChanges = [
  ['a first digit',                  '',      '1',     '',  ['1'],                     '1'],
  ['a digit typed after others',     '12',    '123',   '',  ['3'],                     '123'],
  ['the last digit deleted',         '123',   '12',    '',  ['⌫'],                     '12'],
  ['all deleted',                    '123',   '',      '',  ['⌫', '⌫', '⌫'],           ''],
  ['a digit changed at the end',     '12',    '13',    '',  ['⌫', '3'],                '13'],
  ['a digit changed in the middle',  '123',   '153',   '',  ['⌫', '⌫', '5', '3'],      '153'],
  ['a suggestion replacing it all',  '12',    '3.5',   '',  ['⌫', '⌫', '3', '.', '5'], '3.5'],
  ['no change',                      '12',    '12',    '',  [],                        '12'],
  ['a refused character dropped',    '',      '1x2',   'x', ['1', 'x', '2'],           '12'],
  ['none taken',                     '',      '12',    '12', ['1', '2'],               ''],
  ['an astral character is one key', '',      '1😀',   '',  ['1', '😀'],               '1😀'],
  ['deleting it is one Backspace',   '1😀',   '1',     '',  ['⌫'],                     '1'],
  // U+1F600 and U+1F601 share their first UTF-16 unit: by units this
  // would send half a character.
  ['one astral for another',         '😀',    '😁',    '',  ['⌫', '😁'],               '😁'],
  ['a combining accent added',       'e',     'e\u0301', '', ['\u0301'],               'e\u0301'],
  ['a refused astral character',     '7',     '7😀',   '😀', ['😀'],                   '7'],
];
// clang-format on

test('a change of the field becomes Backspaces and characters, by code points', () => {
  for (const [what, before, now, refused, keys, after] of kChanges) {
    const sent = [];
    const send = (code, key) => {
      if (code === 'Backspace') {
        assert.equal(key, 'Backspace', what);
        sent.push('⌫');
        return true;
      }
      // A character is sent as its own text, with no physical key.
      assert.equal(code, '', what);
      sent.push(key);
      return !Array.from(refused).includes(key);
    };
    assert.equal(TypeFieldChange(before, now, send), after, `the field's text, ${what}`);
    assert.deepEqual(sent, keys, `the keys sent, ${what}`);
  }
});
