# The floors and subsystems, and which may use which: the libraries link by this table,
# and a test checks every include line of src/ against it (a use the code does not make,
# or a circle, fails it too). A folder may include itself and what it lists.
set(kelv_uses_runtime "")
set(kelv_uses_video runtime)
set(kelv_uses_ui runtime)
set(kelv_uses_context runtime video ui)
# The table operations that need no screen: the frequency table and the exchange formats.
set(kelv_uses_tables runtime)
# The subsystems, each on the ones it lists: data at the bottom, the record screens on
# it, the code screens and the query on those, print on the query.
set(kelv_uses_errors runtime context)
set(kelv_uses_data runtime tables context)
set(kelv_uses_help runtime video context)
set(kelv_uses_records runtime tables context data)
set(kelv_uses_codes runtime context data records)
set(kelv_uses_query runtime context data records)
set(kelv_uses_print runtime tables context data query)
set(kelv_subsystems errors data help records codes query print)
set(kelv_uses_app runtime tables video context ${kelv_subsystems})
# kelvtool works on tables without a screen: the run time and the table operations only.
set(kelv_uses_kelvtool runtime tables)
set(kelv_folders runtime tables video ui context ${kelv_subsystems} app kelvtool)

# The table as lines "folder: used used ...", for the include check.
function(kelv_write_floor_table file)
  set(text "")
  foreach(folder IN LISTS kelv_folders)
    string(JOIN " " used ${kelv_uses_${folder}})
    string(APPEND text "${folder}: ${used}\n")
  endforeach()
  file(WRITE ${file} "${text}")
endfunction()
