-- What is typed reaches the server: symbols, jumps and diagnostics follow the buffer, with the
-- line endings Delphi files have (CRLF) as well as LF.
local T = dofile(os.getenv("WF_SOURCE_DIR") .. "/tests/nvim/helpers.lua")

local function symbol_lines(client, buf, name)
  local symbols = T.request(client, "textDocument/documentSymbol",
    { textDocument = vim.lsp.util.make_text_document_params(buf) }, buf)
  for _, s in ipairs(symbols) do
    if s.name == name then
      local lines = {}
      for _, c in ipairs(s.children or {}) do lines[c.name] = c.range.start.line + 1 end
      return lines
    end
  end
  T.fail("no %s among the symbols", name)
end

local function errors(buf)
  return #vim.diagnostic.get(buf, { severity = vim.diagnostic.severity.ERROR })
end

T.run(function()
  for _, ending in ipairs({ "\n", "\r\n" }) do
    local path = T.scratch .. (ending == "\n" and "/Lf.pas" or "/Crlf.pas")
    local text = table.concat(vim.fn.readfile(T.inventory .. "/Inventory.Items.pas"), ending)
    vim.fn.writefile(vim.split(text, "\n", true), path, "b")
    local buf, client = T.open(path)
    local what = vim.bo[buf].fileformat .. ": "
    if symbol_lines(client, buf, "TItem").Restock then T.fail(what .. "Restock before it was typed") end

    -- Typed in insert mode, as a user would: a declaration, and lines above an implementation.
    vim.api.nvim_win_set_cursor(0, { T.find_line(buf, "function Total: Currency"), 0 })
    vim.api.nvim_feedkeys("O    procedure Restock(Count: Integer);\27", "xt", false)
    vim.api.nvim_win_set_cursor(0, { T.find_line(buf, "function TItem.Total"), 0 })
    vim.api.nvim_feedkeys("O// one\r// two\27", "xt", false)
    local lines = symbol_lines(client, buf, "TItem")
    T.eq(lines.Restock, T.find_line(buf, "procedure Restock"), what .. "line of Restock")
    T.eq(lines.Total, T.find_line(buf, "function Total: Currency"), what .. "line of Total")

    local from = T.find_line(buf, "function Total: Currency")
    vim.api.nvim_win_set_cursor(0, { from, 13 })
    vim.lsp.buf.definition()
    T.wait(10000, function() return vim.api.nvim_win_get_cursor(0)[1] ~= from end, what .. "the jump")
    T.eq(vim.api.nvim_win_get_cursor(0)[1], T.find_line(buf, "function TItem.Total"),
      what .. "line reached from Total")

    -- A record left open is reported once the editor goes quiet; undo takes the report away.
    T.wait(10000, function() return errors(buf) == 0 end, what .. "the sample to have no errors")
    vim.api.nvim_win_set_cursor(0, { T.find_line(buf, "TDimensions = record") + 3, 0 })
    T.eq(vim.api.nvim_get_current_line(), "  end;", what .. "line to delete")
    vim.api.nvim_feedkeys("dd", "xt", false)
    T.wait(10000, function() return errors(buf) > 0 end, what .. "an error for the open record")
    vim.api.nvim_feedkeys("u", "xt", false)
    T.wait(10000, function() return errors(buf) == 0 end, what .. "the error to go after undo")
  end
end)
